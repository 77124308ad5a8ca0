#pragma once
// The passphrases of the game's two kinds of encrypted database. They are
// build settings (CMake cache variables KAMBRI_SAVE_DB_KEY and
// KAMBRI_LEVEL_DB_KEY), compiled into a generated source file; never log them.

#include <string_view>

namespace kambri {

// Passphrase of the player's save database (19 letters and digits).
std::string_view saveDbKey();

// Passphrase of every level database (20 letters and digits).
std::string_view levelDbKey();

}  // namespace kambri
