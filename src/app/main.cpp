// Entry point: the desktop's launch intent.
int main() {
  return 0;
}
