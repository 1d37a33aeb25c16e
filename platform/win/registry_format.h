// The text form of a registry hive, as kept in the current user's hive file.
//
//   MDLX registry hive 1
//   ; comment lines and blank lines are ignored
//   [Software\Ostel\Mirandolex\R2013]
//   "LastOldFile" = sz "C:\\dwg\\old.dwg"
//   "Maxdirs" = dword 0x00000009
//   "Blob" = hex(3) 01,02,ff
//
// The first line names the format. A key line holds the key's full path below the hive
// ("[]" is the hive's root); in it '%' and control characters are written as "%{hex}". Every
// key is written, also one without values, parents before children. A value line belongs to
// the key line above it: its name in quotes, then its type and data. `sz` and `expand_sz`
// hold a text whose stored form is that text plus one terminator; `dword` holds four bytes;
// anything else (a text without terminator, an odd size) is written as `hex(type)` with its
// bytes, so every value reads back byte for byte. In quotes, `\\`, `\"`, `\n`, `\r`, `\t`
// and `\u{hex}` are escapes; other characters are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "win/registry_hive.h"

namespace mdlx::win::reg {

std::string serialise(const Key& root);

// A line of a hive text that could not be read: its 1-based number and what is wrong.
struct LineFault {
    int line;
    std::string message;
};

// Reads a hive text into `root` (which is cleared first), keeping every line that can be
// read, and answers the lines that cannot, in order (none for a sound text). A line that
// cannot be read is left out and the reading goes on with the next; the values below a key
// line that cannot be read have no key to go to and are left out too, each named. A value
// named twice in a key keeps its first line. A text without the format line, or an empty
// one, is a fault of line 1.
std::vector<LineFault> parse(const std::string& text, Key& root);

}  // namespace mdlx::win::reg
