#pragma once

namespace brelvin {

// Registers the records this layer defines ("CheckableData, BrelvinCore"). Safe to call any number of times;
// the game calls it before its own registrations, and every loader or writer calls it before use.
void RegisterCoreRecords();

}  // namespace brelvin
