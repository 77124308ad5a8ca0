// The cipher's building blocks against the published figures of the format.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "CipherTestSupport.h"
#include "PageCipher.h"

using namespace ciphertest;
using kambri::cipher::Key;
using kambri::cipher::Page1Mode;

namespace {

struct KeyFigure {
  std::string passphrase;
  std::string key;
};

// The 32-byte and 40-byte runs of 'a' expect one and the same key, which pins down the cut after
// byte 32.
TEST(CipherKeyDerivation, GivesThePublishedKeys) {
  const KeyFigure figures[] = {
      {"K3mbV3ctorKey19chrs", "8f64af0e674b216318b5aca6ab197503"},
      {"L3velV3ctorKey20chrs", "21ec5629132804df2c2240dfb5bdabd5"},
      {"", "1ed0b3d11eb935d323e975766e80cc70"},
      {std::string(32, 'a'), "fd4d5709864a4f4a22a20cd68257ce67"},
      {std::string(40, 'a'), "fd4d5709864a4f4a22a20cd68257ce67"},  // bytes after the 32nd are ignored
  };
  for (const auto& f : figures) {
    EXPECT_EQ(toHex(kambri::cipher::deriveKey(f.passphrase.data(), f.passphrase.size())), f.key)
        << "passphrase of " << f.passphrase.size() << " bytes";
  }
}

// Expected values are lowercase hex, as toHex writes it: 32 digits for the 16-byte page key and 64
// for the two encrypted blocks.
struct PageFigure {
  std::string passphrase;
  std::uint32_t pgno;
  std::string pageKey;
  std::string cbcOfCounting32;  // CBC of the bytes 00 01 .. 1f
};

// Each figure walks the whole chain: passphrase to database key, database key and page number to
// page key, then the encryption itself. When several expectations fail together, the earliest step
// in that chain is the one to look at first.
TEST(CipherPageTransform, PageKeysAndCbcMatchTheFigures) {
  const PageFigure figures[] = {
      {"K3mbV3ctorKey19chrs", 1, "5e60d614228e1dd2caf7fda6b9d6cbdd",
       "ed261bda3a6d8f81b53b78cae00c7b93c25770fc13a66917cddde4407abf6963"},
      {"K3mbV3ctorKey19chrs", 2, "e4d7f26503122114186098c4d0fd13d5",
       "b2838c9539c0a8b85117234bdab2d1d35730980e24604bf1ad907a128a5217ee"},
      {"K3mbV3ctorKey19chrs", 3, "e73582d6810a93df7646e189bcb3c9b7",
       "dbb644f74c68fa6af0ccd512f81683aa4641ec9daf5b8cf1b3d2fb7cdc59a350"},
      {"L3velV3ctorKey20chrs", 1, "d665276ea504443d5652224a390a5ef6",
       "2541abc8ed956740d3e60d25531bedaa4e08e6650fc62f6a4f9eac3e27a36f41"},
      {"L3velV3ctorKey20chrs", 2, "b55c48e6eec4cfcce45ba025fa620a33",
       "4d580ac85f9d1fd0b9c823005a2cc7dd449ab3433d116dad86a31cbaaaa28d95"},
      {"L3velV3ctorKey20chrs", 3, "0592104ca56f2c28693f6759c19a53d9",
       "66eb7ec533e823cf0407962bb3a6e4ab3fdebbb240ca7ccfabb86f71eed9a3d8"},
  };
  // 32 bytes make two cipher blocks, so the second half of the result also depends on the chaining
  // from the first.
  std::vector<std::uint8_t> counting(32);
  std::iota(counting.begin(), counting.end(), 0);
  for (const auto& f : figures) {
    Key key = kambri::cipher::deriveKey(f.passphrase.data(), f.passphrase.size());
    EXPECT_EQ(toHex(kambri::cipher::pageKey(key, f.pgno)), f.pageKey) << "page " << f.pgno;
    std::vector<std::uint8_t> out(32);
    // Plain CBC over the whole buffer is what every page gets, and page 1 in the legacy mode.
    ASSERT_TRUE(
        kambri::cipher::encryptPage(key, f.pgno, counting.data(), out.data(), out.size(), Page1Mode::Legacy));
    EXPECT_EQ(toHex(out), f.cbcOfCounting32) << "page " << f.pgno;
    std::vector<std::uint8_t> back(32);
    // Page 1 is not read back here: decryptPage takes no mode argument, and the counting bytes do
    // not begin with the SQLite magic that a real first page carries.
    if (f.pgno != 1) {
      ASSERT_TRUE(kambri::cipher::decryptPage(key, f.pgno, out.data(), back.data(), back.size()));
      EXPECT_EQ(back, counting);
    }
  }
}

// pageIv takes no key, so these figures need no passphrase. 1000 (0x3E8) and 65536 (0x10000) bring
// in the second and third bytes of the page number, which the small numbers leave at zero.
TEST(CipherPageTransform, IvsDependOnThePageOnly) {
  const std::pair<std::uint32_t, std::string> figures[] = {
      {1, "20d7420f9c37a35dca6fe92a1c6999a9"},    {2, "b2547aac5270eef583e1d267a725d988"},
      {3, "a58ce66f7d76cb8ce976ddb2557499de"},    {4, "0cc9edecee059bff06080f8961a4e1c4"},
      {1000, "fca0bda904208d25dabb12dc671b89ab"}, {65536, "82727263ca4cbff8567a87192dab6439"},
  };
  for (const auto& [pgno, iv] : figures)
    EXPECT_EQ(toHex(kambri::cipher::pageIv(pgno)), iv) << "page " << pgno;
}

// Runs encryptPage in its default mode, unlike the legacy call above. The expected first 8 bytes
// are tied to the passphrase alone: the same figures must hold for both page sizes.
TEST(CipherPageTransform, HeaderPlainPageOneKeepsBytes16To23AndStartsWithTheKeysSignature) {
  const std::pair<std::string, std::string> figures[] = {
      {"K3mbV3ctorKey19chrs", "5887e9daa553190b"},
      {"L3velV3ctorKey20chrs", "4c1e5b3b2a230f9f"},
  };
  for (int pageSize : {1024, 4096}) {
    std::vector<std::uint8_t> page(pageSize, 0);
    // Copies the 15 characters and the closing NUL, which together form the 16-byte magic of an
    // SQLite file.
    std::memcpy(page.data(), "SQLite format 3", 16);
    // SQLite's big-endian page size field: 1024 is 0x0400, so byte 16 becomes 4 and byte 17
    // becomes 0; 4096 gives 0x10 and 0.
    page[16] = static_cast<std::uint8_t>(pageSize >> 8);
    page[17] = static_cast<std::uint8_t>(pageSize >> 16);
    // File format versions of 1 stand for a rollback journal rather than WAL. Byte 20, the
    // reserved space per page, stays 0.
    page[18] = page[19] = 1;
    // SQLite requires the payload fractions 64, 32 and 32 in bytes 21 to 23.
    page[21] = 0x40;
    page[22] = page[23] = 0x20;
    for (int i = 24; i < pageSize; ++i) page[i] = static_cast<std::uint8_t>(i * 31);
    for (const auto& [passphrase, first8] : figures) {
      Key key = kambri::cipher::deriveKey(passphrase.data(), passphrase.size());
      std::vector<std::uint8_t> disk(pageSize), back(pageSize);
      ASSERT_TRUE(kambri::cipher::encryptPage(key, 1, page.data(), disk.data(), disk.size()));
      EXPECT_EQ(toHex(std::vector<std::uint8_t>(disk.begin(), disk.begin() + 8)), first8);
      // The end of the range is exclusive, so this compares bytes 16 to 23, the part that stays
      // readable on disk.
      EXPECT_TRUE(std::equal(disk.begin() + 16, disk.begin() + 24, page.begin() + 16));
      ASSERT_TRUE(kambri::cipher::decryptPage(key, 1, disk.data(), back.data(), back.size()));
      EXPECT_EQ(back, page) << "page size " << pageSize;

      // The wrong key is told apart and leaves no magic for SQLite to accept.
      Key other = kambri::cipher::deriveKey("x", 1);
      // The buffer still holds the correctly decrypted page from the call above, magic included.
      // The comparison below therefore also fails if a refused decryption leaves the old contents
      // in place.
      EXPECT_FALSE(kambri::cipher::decryptPage(other, 1, disk.data(), back.data(), back.size()));
      EXPECT_NE(std::memcmp(back.data(), "SQLite format 3", 16), 0);
    }
  }
}

// 100 is six blocks of 16 bytes plus 4 left over. Zero is a multiple of 16 and must be refused all
// the same. Page 2 keeps the special treatment of page 1 out of the picture.
TEST(CipherPageTransform, RefusesSizesThatAreNotWholeBlocks) {
  Key key = kambri::cipher::deriveKey("k", 1);
  std::vector<std::uint8_t> in(100), out(100);
  EXPECT_FALSE(kambri::cipher::encryptPage(key, 2, in.data(), out.data(), 100));
  EXPECT_FALSE(kambri::cipher::decryptPage(key, 2, in.data(), out.data(), 100));
  EXPECT_FALSE(kambri::cipher::encryptPage(key, 2, in.data(), out.data(), 0));
}

}  // namespace
