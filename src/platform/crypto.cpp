/*
 * Wraps OpenSSL so that callers pass and receive byte strings and see library failures as
 * exceptions. RsaEncryptPkcs1 has ImportPublicKey build an OpenSSL key from the raw numbers and
 * then encrypts with it, while Md5 and Sha1 share Digest. OpenSSL objects are held in the
 * unique_ptr aliases, so a throw halfway through a function still frees them.
 */
#include "platform/crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>

namespace platform::crypto {
namespace {

// Reports the oldest queued OpenSSL error, then empties the queue so that a later failure does not
// report a stale reason.
[[noreturn]] void Fail(const char* what) {
  char reason[256];
  ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
  ERR_clear_error();
  throw std::runtime_error(std::string(what) + ": " + reason);
}

// The free function is a template argument, so the aliases below need no deleter object passed
// when a pointer is wrapped.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using Bignum = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;

// The pointer is not zero-terminated and lives no longer than the viewed bytes, so the size has to
// be passed beside it.
const auto* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

Key ImportPublicKey(const RsaPublicKey& key) {
  Bignum n(BN_bin2bn(Bytes(key.modulus), static_cast<int>(key.modulus.size()), nullptr));
  Bignum e(BN_bin2bn(Bytes(key.exponent), static_cast<int>(key.exponent.size()), nullptr));
  // An empty string converts to the number zero, so the zero test catches missing fields as well
  // as fields of zero bytes.
  if (!n || !e || BN_is_zero(n.get()) || BN_is_zero(e.get())) {
    throw std::runtime_error("RSA public key without modulus or exponent");
  }
  ParamBuilder builder(OSSL_PARAM_BLD_new());
  if (!builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get())) {
    Fail("RSA key parameters");
  }
  // The builder only refers to n and e until this call copies their values, so both must still be
  // alive here.
  Params params(OSSL_PARAM_BLD_to_param(builder.get()));
  KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
      EVP_PKEY_fromdata(context.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) {
    Fail("RSA key import");
  }
  // Nothing owns raw until this line; the returned Key takes it over.
  return Key(raw);
}

std::string Digest(const char* name, std::string_view data) {
  // Sized for the largest digest OpenSSL has; length then tells how much was filled, 16 bytes for
  // MD5 and 20 for SHA-1.
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(data.data(), data.size(), out, &length, EVP_get_digestbyname(name), nullptr)) {
    Fail(name);
  }
  return std::string(reinterpret_cast<char*>(out), length);
}

}  // namespace

std::string RsaEncryptPkcs1(const RsaPublicKey& key, std::string_view input) {
  Key pkey = ImportPublicKey(key);
  KeyContext context(EVP_PKEY_CTX_new(pkey.get(), nullptr));
  if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
    Fail("RSA set-up");
  }
  size_t length = 0;
  // With a null output the call only reports the room needed, such as 256 bytes for a 2048-bit
  // key. The second call writes the result and sets length to the bytes really written, hence the
  // resize after it.
  if (EVP_PKEY_encrypt(context.get(), nullptr, &length, Bytes(input), input.size()) <= 0) {
    Fail("RSA encryption");
  }
  std::string out(length, '\0');
  if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                       Bytes(input), input.size()) <= 0) {
    Fail("RSA encryption");
  }
  out.resize(length);
  return out;
}

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                           size_t length) {
  if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
  // The derivation fills exactly the length asked for, in SHA-1 blocks of 20 bytes: 32 bytes take
  // two blocks and so twice the iterations of one.
  std::string out(length, '\0');
  if (!PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                         static_cast<int>(salt.size()), iterations, EVP_sha1(),
                         static_cast<int>(length), reinterpret_cast<unsigned char*>(out.data()))) {
    Fail("PBKDF2");
  }
  return out;
}

std::string HmacMd5(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(), out,
            &length)) {
    Fail("HMAC-MD5");
  }
  return std::string(reinterpret_cast<char*>(out), length);
}

std::string Md5(std::string_view data) {
  return Digest("MD5", data);
}
std::string Sha1(std::string_view data) {
  return Digest("SHA1", data);
}

std::string RandomBytes(size_t count) {
  std::string out(count, '\0');
  // RAND_bytes signals success with 1 only, and failure with 0 or a negative value, so a plain
  // truth test would let -1 pass.
  if (count > 0 &&
      RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    Fail("random source");
  }
  return out;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because CRYPTO_memcmp reads a.size() bytes from both sides.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace platform::crypto
