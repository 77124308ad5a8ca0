// Key derivation and page transforms of the wxSQLite3 AES-128 format.

#include "PageCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace kambri::cipher {
namespace {

// deriveKey uses it twice: to fill a short passphrase up to 32 bytes and as the whole input of the
// owner hash. Changing a byte changes the derived keys, so existing files would no longer open.
constexpr std::uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                       0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                       0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

constexpr char kMagic[16] = "SQLite format 3";  // with its NUL: 16 bytes

// out may be the same buffer as data, because the digest is written after all input has been read;
// the repeated hashing in deriveKey relies on this.
void md5(const void* data, std::size_t n, std::uint8_t out[16]) {
  unsigned int len = 0;
  EVP_Digest(data, n, out, &len, EVP_md5(), nullptr);
}

// RC4 over a short buffer. OpenSSL 3 keeps RC4 in its legacy provider; the
// derivation only needs twenty passes over 32 bytes.
void rc4(const std::uint8_t* key, std::size_t keyLen, std::uint8_t* data, std::size_t n) {
  std::uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLen]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[k] ^= s[(s[i] + s[j]) & 0xFF];
  }
  OPENSSL_cleanse(s, sizeof s);
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One context per thread, created on first use and freed when the thread ends. It still holds the
// key and IV of the previous call, so it must be initialised before each use. Null if the
// allocation failed.
EVP_CIPHER_CTX* cipherContext() {
  thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  return ctx.get();
}

// AES-128-CBC without padding; n must be a multiple of 16.
bool cbc(bool encrypt, const Key& key, const Key& iv, const std::uint8_t* in, std::uint8_t* out,
         std::size_t n) {
  if (n == 0 || n % 16 != 0) return false;
  EVP_CIPHER_CTX* ctx = cipherContext();
  if (!ctx) return false;
  if (EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return false;
  // With padding on, encryption would add a block beyond n bytes and decryption would check and
  // strip the last one; pages must keep their exact size.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  int len = 0;
  int tail = 0;
  bool ok = EVP_CipherUpdate(ctx, out, &len, in, static_cast<int>(n)) == 1 &&
            EVP_CipherFinal_ex(ctx, out + len, &tail) == 1 && static_cast<std::size_t>(len + tail) == n;
  return ok;
}

// The field is big-endian, with 65536 stored as 1, and the sum covers both cases: 10 00 gives 16 *
// 256 = 4096 and 00 01 gives 65536. A mix such as 02 01 gives 66048 and is refused.
bool validPageSizeField(const std::uint8_t* b) {
  int size = b[0] * 256 + b[1] * 65536;
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

int pageSizeField(const std::uint8_t* b) { return b[0] * 256 + b[1] * 65536; }

// The minimum leaves page 1 its separate first block and one block after it, and covers the 32
// bytes that probePage1 reads.
bool validPageSize(std::size_t size) { return size >= 32 && size % 16 == 0; }

// Bytes 16..23 of a plain page 1, as a header-plain file keeps them in clear.
bool looksLikeClearHeader(const std::uint8_t* b16) {
  // The last three bytes are the payload fractions 64, 32 and 32, which SQLite fixes in its
  // header.
  return validPageSizeField(b16) && b16[5] == 0x40 && b16[6] == 0x20 && b16[7] == 0x20;
}

}  // namespace

Key deriveKey(const void* passphrase, std::size_t length) {
  std::uint8_t user[32];
  std::size_t n = length < 32 ? length : 32;
  // A 20-byte passphrase is followed by the first 12 padding bytes; from 32 bytes on no padding is
  // used. With length 0 the pointer is not read.
  if (n) std::memcpy(user, passphrase, n);
  std::memcpy(user + n, kPadding, 32 - n);

  std::uint8_t owner[16];
  md5(kPadding, 32, owner);
  for (int i = 0; i < 50; ++i) md5(owner, 16, owner);

  std::uint8_t k[32];
  std::memcpy(k, user, 32);
  for (int i = 0; i < 20; ++i) {
    std::uint8_t passKey[16];
    // Each pass has its own RC4 key, the owner hash with every byte XORed with the pass number;
    // pass 0 uses the hash unchanged.
    for (int b = 0; b < 16; ++b) passKey[b] = static_cast<std::uint8_t>(owner[b] ^ i);
    rc4(passKey, 16, k, 32);
  }

  std::uint8_t both[64];
  std::memcpy(both, user, 32);
  std::memcpy(both + 32, k, 32);
  Key out;
  md5(both, 64, out.data());
  for (int i = 0; i < 50; ++i) md5(out.data(), 16, out.data());

  OPENSSL_cleanse(user, sizeof user);
  OPENSSL_cleanse(k, sizeof k);
  OPENSSL_cleanse(both, sizeof both);
  return out;
}

Key pageKey(const Key& key, std::uint32_t pgno) {
  std::uint8_t buf[24];
  std::memcpy(buf, key.data(), 16);
  // Low byte first, whatever the machine's byte order: page 258 gives 02 01 00 00.
  for (int i = 0; i < 4; ++i) buf[16 + i] = static_cast<std::uint8_t>(pgno >> (8 * i));
  buf[20] = 's';
  buf[21] = 'A';
  buf[22] = 'l';
  buf[23] = 'T';
  Key out;
  md5(buf, sizeof buf, out.data());
  OPENSSL_cleanse(buf, sizeof buf);
  return out;
}

Key pageIv(std::uint32_t pgno) {
  // L'Ecuyer's generator seeded with the page number.
  std::uint64_t z = static_cast<std::uint64_t>(pgno) + 1;
  std::uint8_t buf[16];
  for (int k = 0; k < 4; ++k) {
    // For page 1, z starts at 2 and the first step gives 81384, stored as E8 3D 01 00. The 64-bit
    // z keeps the product from overflowing.
    z = (40692 * z) % 2147483399ULL;
    for (int i = 0; i < 4; ++i) buf[4 * k + i] = static_cast<std::uint8_t>(z >> (8 * i));
  }
  Key out;
  md5(buf, sizeof buf, out.data());
  return out;
}

bool encryptPage(const Key& key, std::uint32_t pgno, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t size, Page1Mode mode) {
  if (!validPageSize(size)) return false;
  Key pk = pageKey(key, pgno);
  Key iv = pageIv(pgno);
  bool ok;
  if (pgno != 1 || mode == Page1Mode::Legacy) {
    ok = cbc(true, pk, iv, in, out, size);
  } else {
    // A = the first block alone; B = the rest, CBC restarted. On disk:
    // A[0..8), B[0..8), the clear bytes 16..23, B[8..).
    std::uint8_t a[16];
    ok = cbc(true, pk, iv, in, a, 16) && cbc(true, pk, iv, in + 16, out + 16, size - 16);
    if (ok) {
      // Only half of A reaches the file, so this block cannot be decrypted again; decryptPage
      // writes the known magic in its place.
      std::memcpy(out, a, 8);
      // Must come before the next copy, which overwrites these 8 bytes of B with the clear ones.
      std::memcpy(out + 8, out + 16, 8);
      std::memcpy(out + 16, in + 16, 8);
    }
  }
  OPENSSL_cleanse(pk.data(), pk.size());
  return ok;
}

Page1Probe probePage1(const Key& key, const std::uint8_t first32[32]) {
  Page1Probe probe;
  Key pk = pageKey(key, 1);
  Key iv = pageIv(1);
  std::uint8_t plain[32];
  if (looksLikeClearHeader(first32 + 16)) {
    std::uint8_t cipherText[16];
    std::memcpy(cipherText, first32 + 8, 8);
    std::memcpy(cipherText + 8, first32 + 24, 8);
    // This block decrypts to bytes 16..31 of the plain page, and the file also holds the first 8
    // of them in clear, so comparing the two tests the key.
    if (cbc(false, pk, iv, cipherText, plain, 16) && std::memcmp(plain, first32 + 16, 8) == 0) {
      probe.matches = true;
      probe.mode = Page1Mode::HeaderPlain;
      probe.pageSize = pageSizeField(first32 + 16);
    }
  }
  // A legacy file may look like a clear header by chance; try that mode too.
  if (!probe.matches && cbc(false, pk, iv, first32, plain, 32) && std::memcmp(plain, kMagic, 16) == 0 &&
      validPageSizeField(plain + 16)) {
    probe.matches = true;
    probe.mode = Page1Mode::Legacy;
    probe.pageSize = pageSizeField(plain + 16);
  }
  OPENSSL_cleanse(pk.data(), pk.size());
  return probe;
}

bool decryptPage(const Key& key, std::uint32_t pgno, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t size) {
  if (!validPageSize(size)) return false;
  Key pk = pageKey(key, pgno);
  Key iv = pageIv(pgno);
  bool ok;
  if (pgno != 1) {
    ok = cbc(false, pk, iv, in, out, size);
  } else {
    Page1Probe probe = probePage1(key, in);
    if (!probe.matches) {
      std::memmove(out, in, size);
      std::memset(out, 0, 16);
      ok = false;
    } else if (probe.mode == Page1Mode::Legacy) {
      ok = cbc(false, pk, iv, in, out, size);
    } else {
      // Gather B = in[8..16) + in[24..) and decrypt it to out[16..).
      std::uint8_t first[16];
      // A separate copy of the ciphertext, still there as the next IV after out + 16 is written,
      // even when in and out are the same buffer.
      std::memcpy(first, in + 8, 8);
      std::memcpy(first + 8, in + 24, 8);
      ok = cbc(false, pk, iv, first, out + 16, 16);
      // The rest of B continues the chain: its IV is the previous ciphertext block.
      if (ok && size > 32) {
        // A 32-byte page has nothing left to decrypt here, and cbc would report an empty rest as a
        // failure.
        Key chain;
        std::memcpy(chain.data(), first, 16);
        ok = cbc(false, pk, chain, in + 32, out + 32, size - 32);
      }
      std::memcpy(out, kMagic, 16);
    }
  }
  OPENSSL_cleanse(pk.data(), pk.size());
  return ok;
}

}  // namespace kambri::cipher
