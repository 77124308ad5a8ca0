#pragma once
// Page encryption for the game's SQLite databases, readable and writable by
// the wxSQLite3 AES-128 cipher that shipped save files and level databases use.
//
// How it fits: a VFS shim ("kambri-cipher") wraps the system's default VFS
// and becomes the default itself when this library is linked. Every database
// opened afterwards goes through it; a database stays plain until
// sqlite3_key() gives its connection a key. With a key, every page of the main
// file and every page image in its rollback journal is encrypted on the way to
// the disk and decrypted on the way back. Page 1 is written with bytes 16..23
// in clear (the header-plain mode) and read in that mode or in the older mode
// that encrypts the whole page.
//
// Limits: rollback journal only (a keyed database refuses WAL), no memory
// mapping, no rekey. A wrong or missing key leaves the file untouched and
// makes the first statement fail with SQLITE_NOTADB ("file is not a database").

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" {
// Keys the main database of `db`: call it right after sqlite3_open*.
// nKey > 0: the first nKey bytes of pKey; nKey < 0: pKey is NUL-terminated;
// nKey == 0: no encryption. pKey == NULL is refused with SQLITE_ERROR.
// Returns SQLITE_OK without touching the file; a wrong key shows at the first
// statement. SQLITE_ERROR when the database was not opened through the shim.
int sqlite3_key(sqlite3* db, const void* pKey, int nKey);
int sqlite3_key_v2(sqlite3* db, const char* zDbName, const void* pKey, int nKey);
}

namespace kambri::cipher {

using Key = std::array<std::uint8_t, 16>;

// Name of the shim VFS.
inline constexpr const char* kVfsName = "kambri-cipher";

// Registers the shim as the default VFS. Runs by itself when the library is
// loaded; calling it again does nothing. Returns false if SQLite refused.
bool registerCipherVfs();

// Passphrase to database key (no salt; bytes after the 32nd are ignored).
Key deriveKey(const void* passphrase, std::size_t length);

// The per-page AES key and IV of page `pgno` (numbered from 1).
Key pageKey(const Key& key, std::uint32_t pgno);
Key pageIv(std::uint32_t pgno);

enum class Page1Mode {
  HeaderPlain,  // bytes 16..23 of page 1 stay in clear (what we write)
  Legacy,       // the whole page 1 is encrypted
};

// Encrypts one page of `size` bytes (a multiple of 16, at least 32) from `in`
// to `out` (they may not overlap). Returns false for a bad size.
bool encryptPage(const Key& key, std::uint32_t pgno, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t size, Page1Mode mode = Page1Mode::HeaderPlain);

// Decrypts one page. Page 1 is recognised in either mode. Returns false when
// the size is bad or page 1 does not decrypt under this key (then `out` holds
// the raw bytes with the "SQLite format 3" magic cleared, which SQLite
// rejects as not a database).
bool decryptPage(const Key& key, std::uint32_t pgno, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t size);

// What the first 32 bytes of a file say under a key.
struct Page1Probe {
  bool matches = false;  // the key opens this file
  Page1Mode mode = Page1Mode::HeaderPlain;
  int pageSize = 0;  // the file's page size when it matches
};
Page1Probe probePage1(const Key& key, const std::uint8_t first32[32]);

}  // namespace kambri::cipher
