// SPDX-License-Identifier: MIT
// Finding the row of the tag table that takes a tag, inline for the tag
// walk. The indexes are built from the table in ssa_tag_table.cpp.
#ifndef TEXTSUBS_RENDER_SSA_TAG_MATCH_H
#define TEXTSUBS_RENDER_SSA_TAG_MATCH_H

#include "base/byte_words.h"
#include "render/ssa_tags.h"

namespace textsubs {

// The rows that a tag can match, by the tag's byte at a position: bit i
// stands for row i. Matching compares only the rows whose characters there
// agree, still in the table's order. A row whose name is shorter than the
// position takes any byte there.
typedef uint64_t row_set;
constexpr uint32_t BYTE_VALUES = 256;

struct rows_by_byte {
    row_set rows[BYTE_VALUES];
};

extern const rows_by_byte ROWS_BY_FIRST_BYTE;
extern const rows_by_byte ROWS_BY_SECOND_BYTE;
// The positions the indexes cover.
constexpr uint32_t INDEXED_BYTES = 2;

// A name as a word, to be compared with a tag's first bytes in one step
// (see ssa_tag_table.cpp).
struct name_word {
    byte_word lowered;   // the name in lower case
    byte_word case_bits; // the case bit at every letter
};

struct row_words {
    name_word name, other_name; // other_name repeats name when the row has one name
    byte_word length_mask;      // the bytes of the name's length
};

struct table_words {
    row_words rows[TAG_ROW_COUNT];
};

extern const table_words ROW_WORDS;

constexpr uint32_t first_row(row_set rows) { return uint32_t(__builtin_ctzll(rows)); }

inline bool word_matches(byte_word tag, const name_word &name, byte_word length_mask)
{
    return ((tag | name.case_bits) & length_mask) == name.lowered;
}

// match_tag near the end of the text, where no word can be read.
const tag_row *match_tag_by_bytes(const char *name);

// The row that applies to the tag at name, or null when the tag is skipped.
// Bytes up to readable_end (not included) may be read, past the tag's
// terminator too.
inline const tag_row *match_tag(const char *name, const char *readable_end)
{
    if (readable_end - name < WORD_BYTES)
        return match_tag_by_bytes(name);
    const row_set candidates = ROWS_BY_FIRST_BYTE.rows[uint8_t(name[0])] & ROWS_BY_SECOND_BYTE.rows[uint8_t(name[1])];
    for (row_set rows = candidates; rows != 0; rows &= rows - 1) {
        const uint32_t i = first_row(rows);
        // The two bytes that chose the candidates are the whole of a short name.
        if (TAG_ROWS[i].length <= INDEXED_BYTES)
            return &TAG_ROWS[i];
        const byte_word tag = load_word(name);
        const row_words &words = ROW_WORDS.rows[i];
        if (word_matches(tag, words.name, words.length_mask) || word_matches(tag, words.other_name, words.length_mask))
            return &TAG_ROWS[i];
    }
    return nullptr;
}

} // namespace textsubs

#endif
