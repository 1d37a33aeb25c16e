// Test helper: an entity's data list (acdbEntGetX with every application's extended data) as
// one line of text, references shown as the handles they name, for comparing entities of two
// databases.
#pragma once

#include <cstdint>
#include <string>

#include "arx/db/database.h"

struct resbuf;

namespace mdlx::test {

std::string listText(const resbuf* rb);

// The list of the entity with `handle` in `db`; empty when there is none.
std::string entityList(AcDbDatabase& db, std::uint64_t handle);

}  // namespace mdlx::test
