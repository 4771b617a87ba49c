/*
 * Checks the digests, key derivation, random bytes, comparison and RSA encryption, and the key
 * store that seals texts with a key kept in a file. Digests are compared with known results, while
 * RSA output is opened again with OpenSSL's own private key call. Bad parameters and a damaged key
 * file throw, whereas a sealed text that cannot be opened gives an empty result.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

#include "platform/key_store.h"
#include "platform/temp_folder.h"

namespace crypto = platform::crypto;

namespace {

// Writes two lowercase digits per byte, high half first, so 0x0b becomes "0b". The loop variable
// is unsigned because a negative char would index before the digits.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Gives the number as big-endian bytes without leading zeros. OpenSSL allocates the BIGNUM as
// value starts null, so it has to be freed here.
std::string BignumBytes(EVP_PKEY* key, const char* name) {
  BIGNUM* value = nullptr;
  EVP_PKEY_get_bn_param(key, name, &value);
  std::string out(BN_num_bytes(value), '\0');
  BN_bn2bin(value, reinterpret_cast<unsigned char*>(out.data()));
  BN_free(value);
  return out;
}

}  // namespace

TEST(Crypto, DigestsMatchPublishedVectors) {
  EXPECT_EQ(Hex(crypto::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Hex(crypto::Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Hex(crypto::HmacMd5(std::string(16, '\x0b'), "Hi There")),
            "9294727a3638bb1c13f48ef8158bfc9d");
  // A single round never feeds a result into the next one; the 4096 rounds below check that
  // chaining too.
  EXPECT_EQ(Hex(crypto::Pbkdf2HmacSha1("password", "salt", 1, 20)),
            "0c60c80f961f0e71f3a9b524af6012062fe037a6");
  EXPECT_EQ(Hex(crypto::Pbkdf2HmacSha1("password", "salt", 4096, 20)),
            "4b007901b765489abead49d926f721d065a429c1");
  EXPECT_THROW(crypto::Pbkdf2HmacSha1("p", "s", 0, 20), std::invalid_argument);
}

TEST(Crypto, RandomBytesAndComparison) {
  EXPECT_EQ(crypto::RandomBytes(32).size(), 32u);
  EXPECT_NE(crypto::RandomBytes(16), crypto::RandomBytes(16));
  EXPECT_TRUE(crypto::ConstantTimeEquals("same", "same"));
  EXPECT_FALSE(crypto::ConstantTimeEquals("same", "sama"));
  EXPECT_FALSE(crypto::ConstantTimeEquals("same", "sam"));
}

TEST(Crypto, RsaPkcs1EncryptionOpensWithThePrivateKey) {
  // A 1024-bit modulus is 128 bytes long, which sets the size of the sealed text and of the buffer
  // below.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(1024), EVP_PKEY_free);
  ASSERT_TRUE(key);
  crypto::RsaPublicKey publicKey{BignumBytes(key.get(), OSSL_PKEY_PARAM_RSA_N),
                                 BignumBytes(key.get(), OSSL_PKEY_PARAM_RSA_E)};
  std::string secret = crypto::RandomBytes(16);
  std::string sealed = crypto::RsaEncryptPkcs1(publicKey, secret);
  ASSERT_EQ(sealed.size(), 128u);
  EXPECT_NE(sealed, crypto::RsaEncryptPkcs1(publicKey, secret));  // padding is random

  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
  EVP_PKEY_decrypt_init(context.get());
  EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING);
  unsigned char plain[128];
  size_t length = sizeof plain;
  ASSERT_EQ(EVP_PKEY_decrypt(context.get(), plain, &length,
                             reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size()),
            1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), length), secret);

  // PKCS #1 v1.5 padding needs at least 11 bytes, so 128 - 11 = 117 is the longest text that fits
  // and 118 is the first refused.
  EXPECT_THROW(crypto::RsaEncryptPkcs1(publicKey, std::string(118, 'x')), std::runtime_error);
  EXPECT_THROW(crypto::RsaEncryptPkcs1({"", "\x01"}, "x"), std::runtime_error);
}

TEST(KeyStore, SealedTextsOpenOnlyUnchangedWithTheSameKeyAndContext) {
  testing_support::TempFolder temp;
  platform::KeyStore store(temp / "key");
  std::string sealed = store.Seal("password hash", "backupProfiles");
  EXPECT_EQ(sealed.find("password hash"), std::string::npos);
  EXPECT_EQ(store.Open(sealed, "backupProfiles"), "password hash");
  // A second store on the same path reads the same key, so sealed texts outlive the object that
  // made them.
  EXPECT_EQ(platform::KeyStore(temp / "key").Open(sealed, "backupProfiles"), "password hash");

  EXPECT_FALSE(store.Open(sealed, "settings"));
  std::string changed = sealed;
  // One flipped bit is enough for the text to be refused.
  changed[14] ^= 1;
  EXPECT_FALSE(store.Open(changed, "backupProfiles"));
  EXPECT_FALSE(store.Open(sealed.substr(0, 20), "backupProfiles"));
  EXPECT_FALSE(platform::KeyStore(temp / "other-key").Open(sealed, "backupProfiles"));
  // An empty text opens as an empty string, which differs from the empty result of a failed open.
  EXPECT_EQ(store.Open(store.Seal("")), "");
}

TEST(KeyStore, KeyFileIsTheUsersOnlyAndMustHoldAKey) {
  testing_support::TempFolder temp;
  platform::KeyStore store(temp / "key");
  EXPECT_EQ(std::filesystem::status(temp / "key").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Loosens the file on purpose: opening the store again must take the group's right away.
  std::filesystem::permissions(temp / "key", std::filesystem::perms::group_read,
                               std::filesystem::perm_options::add);
  platform::KeyStore again(temp / "key");
  EXPECT_EQ(std::filesystem::status(temp / "key").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A cut-off key file throws instead of being replaced, since a new key could not open the texts
  // sealed before.
  std::filesystem::resize_file(temp / "key", 5);
  EXPECT_THROW(platform::KeyStore(temp / "key"), std::runtime_error);
}
