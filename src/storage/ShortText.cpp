/*
 * Holds ShortText's byte copy, kept out of line for Assign.
 */
#include "ShortText.h"

#include <cstring>

void ShortText::CopyBytes(char* to, const char* from, std::size_t count) {
    std::memcpy(to, from, count);
}
