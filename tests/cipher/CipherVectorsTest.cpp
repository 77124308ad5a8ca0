// The cipher against databases written by the original library: reading
// both page-1 modes, writing byte-identical files, refusing wrong keys.

#include <gtest/gtest.h>

#include "CipherTestSupport.h"
#include "PageCipher.h"

using namespace ciphertest;

namespace {

// Runs the page cipher over stored database files in two ways: through SQLite connections, and by
// calling the page functions on raw bytes. Tests that open a connection work on a copy or a fresh
// database in their own ScratchDir, so the stored vectors are only read. A key goes in before the
// first statement, and a wrong one shows up at the first read, not at the open. Most checks
// compare whole files or pages, so a change in page layout fails them just as a change in the
// cipher does.
const std::string kParamsKey = "K3mbV3ctorKey19chrs";
const std::string kFramesKey = "L3velV3ctorKey20chrs";

struct Vector {
  std::string file;
  std::string passphrase;
  std::string table;
  int pageSize;
  std::string plainFile;  // its decrypted page image
};

// Two page-1 modes, two tables and two page sizes. Files that differ only in mode name the same
// plain image, so both modes must decrypt to identical bytes.
const Vector kVectors[] = {
    {"aes128-legacy-params-p1024.db", kParamsKey, "params", 1024, "plain-params-p1024.db"},
    {"aes128-legacy-params-p4096.db", kParamsKey, "params", 4096, "plain-params-p4096.db"},
    {"aes128-legacy-frames-p1024.db", kFramesKey, "frames", 1024, "plain-frames-p1024.db"},
    {"aes128-legacy-frames-p4096.db", kFramesKey, "frames", 4096, "plain-frames-p4096.db"},
    {"aes128-hdrplain-params-p1024.db", kParamsKey, "params", 1024, "plain-params-p1024.db"},
    {"aes128-hdrplain-params-p4096.db", kParamsKey, "params", 4096, "plain-params-p4096.db"},
    {"aes128-hdrplain-frames-p1024.db", kFramesKey, "frames", 1024, "plain-frames-p1024.db"},
    {"aes128-hdrplain-frames-p4096.db", kFramesKey, "frames", 4096, "plain-frames-p4096.db"},
};

// The mode is told from the file name alone: a name without "legacy" counts as header-plain, so a
// new vector must carry the right word.
bool isLegacy(const Vector& v) { return v.file.find("legacy") != std::string::npos; }

TEST(CipherVectors, EveryVectorOpensWithItsPassphraseAndHoldsExactlyItsRows) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.file);
    ScratchDir dir;
    fs::copy_file(vectorsDir() / v.file, dir / "v.db");
    sqlite3* db = openKeyed(dir / "v.db", v.passphrase, SQLITE_OPEN_READONLY);
    ASSERT_NE(db, nullptr);
    int rc = 0;
    auto rows = readRows(db, v.table, &rc);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    EXPECT_EQ(rows, expectedRows(v.table));
    EXPECT_EQ(singleText(db, "PRAGMA integrity_check"), "ok");
    // sqlite_master keeps the text of the CREATE statement, so spacing counts too: there is no
    // space before the parenthesis.
    EXPECT_EQ(singleText(db, "SELECT sql FROM sqlite_master"),
              "CREATE TABLE " + v.table + "(key TEXT NOT NULL, value TEXT NOT NULL)");
    EXPECT_EQ(singleText(db, "PRAGMA page_size"), std::to_string(v.pageSize));
    sqlite3_close(db);
  }
}

TEST(CipherVectors, PagesDecryptToThePlainImageAndEncryptBackByteForByte) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.file);
    auto disk = readBytes(vectorsDir() / v.file);
    auto plain = readBytes(vectorsDir() / v.plainFile);
    // Both size checks must stop the test on failure, because the loop below reads whole pages
    // from `disk` and `plain` at the same offsets and would otherwise run past an end.
    ASSERT_EQ(disk.size(), plain.size());
    ASSERT_EQ(disk.size() % v.pageSize, 0u);
    auto key = kambri::cipher::deriveKey(v.passphrase.data(), v.passphrase.size());

    // The probe is given no page size, only the key and the start of the file, so it has to find
    // size and mode by itself.
    auto probe = kambri::cipher::probePage1(key, disk.data());
    EXPECT_TRUE(probe.matches);
    EXPECT_EQ(probe.pageSize, v.pageSize);
    EXPECT_EQ(probe.mode,
              isLegacy(v) ? kambri::cipher::Page1Mode::Legacy : kambri::cipher::Page1Mode::HeaderPlain);

    const auto mode =
        isLegacy(v) ? kambri::cipher::Page1Mode::Legacy : kambri::cipher::Page1Mode::HeaderPlain;
    for (std::size_t off = 0; off < disk.size(); off += v.pageSize) {
      // SQLite numbers pages from 1: with 1024-byte pages, offset 4096 gives 4096 / 1024 + 1 =
      // page 5.
      auto pgno = static_cast<std::uint32_t>(off / v.pageSize + 1);
      std::vector<std::uint8_t> out(v.pageSize);
      ASSERT_TRUE(kambri::cipher::decryptPage(key, pgno, disk.data() + off, out.data(), out.size()));
      EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin() + off)) << "page " << pgno;
      // Encryption starts from the stored plain image and not from `out`, so an error in
      // decryption cannot be cancelled by its mirror image here. Only this direction takes a mode;
      // decryptPage gets none.
      ASSERT_TRUE(kambri::cipher::encryptPage(key, pgno, plain.data() + off, out.data(), out.size(), mode));
      EXPECT_TRUE(std::equal(out.begin(), out.end(), disk.begin() + off)) << "page " << pgno;
    }
  }
}

struct WriteCase {
  std::string passphrase;
  std::string table;
  int pageSize;
  std::string expectedFile;
  // Tells "no key call" from "a call with an empty key", which an empty passphrase alone cannot
  // express. Only the last case below turns it off.
  bool callKey = true;
};

TEST(CipherWrites, OurDatabasesEqualTheHeaderPlainVectorsByteForByte) {
  const WriteCase cases[] = {
      {kParamsKey, "params", 1024, "aes128-hdrplain-params-p1024.db"},
      {kParamsKey, "params", 4096, "aes128-hdrplain-params-p4096.db"},
      {kFramesKey, "frames", 1024, "aes128-hdrplain-frames-p1024.db"},
      {kFramesKey, "frames", 4096, "aes128-hdrplain-frames-p4096.db"},
      // No encryption, with and without an empty key.
      {"", "params", 4096, "plain-emptykey-params-p4096.db"},
      {"", "frames", 1024, "plain-frames-p1024.db", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedFile);
    ScratchDir dir;
    ASSERT_EQ(writeVectorDatabase(dir / "w.db", c.passphrase, c.pageSize, c.table, c.callKey), SQLITE_OK);
    EXPECT_EQ(toHex(readBytes(dir / "w.db")), toHex(readBytes(vectorsDir() / c.expectedFile)));
  }
}

TEST(CipherWrites, OurPagesDecryptToWhatPlainSqliteWritesFromTheSameStatements) {
  // No stored vector has 8192-byte pages, so here the reference is a plain database written by the
  // same helper at the same page size.
  for (int pageSize : {1024, 4096, 8192}) {
    SCOPED_TRACE(pageSize);
    ScratchDir dir;
    ASSERT_EQ(writeVectorDatabase(dir / "enc.db", kFramesKey, pageSize, "frames"), SQLITE_OK);
    ASSERT_EQ(writeVectorDatabase(dir / "plain.db", "", pageSize, "frames", false), SQLITE_OK);
    auto enc = readBytes(dir / "enc.db");
    auto plain = readBytes(dir / "plain.db");
    ASSERT_EQ(enc.size(), plain.size());
    // Shows that the key took effect and the two files are not both plain.
    EXPECT_NE(enc, plain);
    auto key = kambri::cipher::deriveKey(kFramesKey.data(), kFramesKey.size());
    for (std::size_t off = 0; off < enc.size(); off += pageSize) {
      std::vector<std::uint8_t> out(pageSize);
      ASSERT_TRUE(
          kambri::cipher::decryptPage(key, off / pageSize + 1, enc.data() + off, out.data(), out.size()));
      EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin() + off)) << "page " << off / pageSize + 1;
    }
  }
}

struct RefusalCase {
  std::string name;
  std::string file;
  std::string passphrase;  // empty: no key call
};

TEST(CipherKeys, WrongOrMissingKeyFailsWithNotADatabaseAndLeavesTheFileAlone) {
  // The first key differs from the right one in its last character only. The last case turns the
  // problem round: the file is plain and the key is what does not belong.
  const RefusalCase cases[] = {
      {"wrong key on header-plain", "aes128-hdrplain-params-p4096.db", "K3mbV3ctorKey19chrX"},
      {"wrong key on legacy", "aes128-legacy-frames-p1024.db", "K3mbV3ctorKey19chrs"},
      {"other vector's key", "aes128-hdrplain-frames-p1024.db", kParamsKey},
      {"no key on header-plain", "aes128-hdrplain-params-p1024.db", ""},
      {"no key on legacy", "aes128-legacy-params-p4096.db", ""},
      {"key on a plain file", "plain-params-p1024.db", kParamsKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::copy_file(vectorsDir() / c.file, dir / "v.db");
    auto before = readBytes(dir / "v.db");
    sqlite3* db = openKeyed(dir / "v.db", c.passphrase);
    ASSERT_NE(db, nullptr);
    int rc = 0;
    // The table name does not matter, even for the frames files: page 1 must fail before SQLite
    // looks up any table, or the code would be SQLITE_ERROR for a missing table.
    readRows(db, "params", &rc);
    EXPECT_EQ(rc, SQLITE_NOTADB);
    // Read before the next call on the connection, which would replace the message.
    EXPECT_STREQ(sqlite3_errmsg(db), "file is not a database");
    // Writes are refused as well.
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    // Closed before the bytes are compared, so that anything written at close would be noticed
    // too.
    sqlite3_close(db);
    EXPECT_EQ(readBytes(dir / "v.db"), before);
    EXPECT_FALSE(fs::exists(dir / "v.db-journal"));
  }
}

// The refused calls and the good one share a connection, so a refused sqlite3_key must leave it
// able to take a key afterwards.
TEST(CipherKeys, KeyCallArgumentsFollowTheLibrary) {
  ScratchDir dir;
  fs::copy_file(vectorsDir() / "aes128-hdrplain-params-p1024.db", dir / "v.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "v.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_key(nullptr, "x", 1), SQLITE_MISUSE);
  EXPECT_EQ(sqlite3_key(db, nullptr, 0), SQLITE_ERROR);
  // A negative length means the key is NUL-terminated.
  EXPECT_EQ(sqlite3_key(db, kParamsKey.c_str(), -1), SQLITE_OK);
  int rc = 0;
  // The return code alone does not prove that the length was worked out correctly; reading the
  // rows does.
  EXPECT_EQ(readRows(db, "params", &rc).size(), 150u);
  EXPECT_EQ(rc, SQLITE_OK);
  sqlite3_close(db);

  // A database opened through another VFS cannot be keyed.
  ASSERT_EQ(sqlite3_open_v2((dir / "v.db").c_str(), &db, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
  // 19 is the true length of this key, so the VFS is the only reason left for the refusal.
  EXPECT_EQ(sqlite3_key(db, kParamsKey.data(), 19), SQLITE_ERROR);
  sqlite3_close(db);
}

// One small UPDATE is enough to convert page 1, because SQLite keeps its change counter there and
// rewrites that page when the change commits.
TEST(CipherWrites, ALegacyFileIsRewrittenInTheHeaderPlainModeAndStaysReadable) {
  ScratchDir dir;
  fs::copy_file(vectorsDir() / "aes128-legacy-params-p1024.db", dir / "v.db");
  sqlite3* db = openKeyed(dir / "v.db", kParamsKey);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE params SET value='x' WHERE key='_k001'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto disk = readBytes(dir / "v.db");
  // Bytes 16 to 23 belong to SQLite's file header and begin with the big-endian page size, 04 00
  // for 1024. Finding them readable on disk shows the header-plain mode.
  EXPECT_EQ(toHex(std::vector<std::uint8_t>(disk.begin() + 16, disk.begin() + 24)), "0400010100402020");
  db = openKeyed(dir / "v.db", kParamsKey);
  int rc = 0;
  auto rows = readRows(db, "params", &rc);
  auto expected = expectedRows("params");
  // Index 1 is the row the UPDATE names; the other rows must come back unchanged.
  expected[1].second = "x";
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(singleText(db, "PRAGMA integrity_check"), "ok");
  sqlite3_close(db);
}

}  // namespace
