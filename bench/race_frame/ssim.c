// The mean structural similarity (SSIM) of two grey pictures of one size, read as binary PGM
// (P5, 8 bits): the mean over 8x8 windows, one every 4 pixels, with the usual constants for
// 8-bit values. Prints the figure; exits 2 when a picture cannot be read or the sizes differ.
#include <stdio.h>
#include <stdlib.h>

static unsigned char* read_pgm(const char* path, int* w, int* h) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  int max = 0;
  unsigned char* pixels = NULL;
  if (fscanf(f, "P5 %d %d %d", w, h, &max) == 3 && max == 255 && *w > 0 && *h > 0 && *w < 100000 &&
      *h < 100000 && fgetc(f) != EOF) {
    size_t n = (size_t)*w * (size_t)*h;
    pixels = malloc(n);
    if (pixels && fread(pixels, 1, n, f) != n) {
      free(pixels);
      pixels = NULL;
    }
  }
  fclose(f);
  return pixels;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s A.pgm B.pgm\n", argv[0]);
    return 2;
  }
  int wa, ha, wb, hb;
  unsigned char* a = read_pgm(argv[1], &wa, &ha);
  unsigned char* b = read_pgm(argv[2], &wb, &hb);
  if (!a || !b || wa != wb || ha != hb || wa < 8 || ha < 8) {
    fprintf(stderr, "%s and %s are not two 8-bit grey pictures of one size\n", argv[1], argv[2]);
    return 2;
  }
  const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double sum = 0;
  long windows = 0;
  for (int y = 0; y + 8 <= ha; y += 4) {
    for (int x = 0; x + 8 <= wa; x += 4) {
      double ma = 0, mb = 0, va = 0, vb = 0, cov = 0;
      for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
          double pa = a[(y + j) * wa + x + i], pb = b[(y + j) * wa + x + i];
          ma += pa;
          mb += pb;
          va += pa * pa;
          vb += pb * pb;
          cov += pa * pb;
        }
      }
      ma /= 64;
      mb /= 64;
      va = va / 64 - ma * ma;
      vb = vb / 64 - mb * mb;
      cov = cov / 64 - ma * mb;
      sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
      ++windows;
    }
  }
  printf("%.4f\n", sum / windows);
  free(a);
  free(b);
  return 0;
}
