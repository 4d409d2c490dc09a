/// \file
/// Sorting a table of fixed-width names in place.
#pragma once

namespace quorva {

/// Sorts count names held in slots of width bytes (slot i at
/// ElementAt(names, i, width)) ascending by their upper-cased form (a to z
/// only; umlauts and other bytes as they are), compared byte by byte as
/// unsigned characters. Selection sort: names with equal keys need not keep
/// their order. Only the texts are exchanged; the bytes after a name's
/// terminator stay in their slot. A name that fills its whole slot without a
/// terminator counts as width characters long. Names of any length are
/// compared in full. Nothing happens for count < 2 or width < 1. Returns 0.
int SortNames(char* names, int count, int width);

}  // namespace quorva
