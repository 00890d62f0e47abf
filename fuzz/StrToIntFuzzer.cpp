// StrToInt on arbitrary text, compared with the reference model: the same
// value for every text that converts, EConvertError naming the text for every
// other, and no other outcome. IntToStr of every value converts back to it.

#include "ReferenceModel.h"
#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Makes a report readable whatever bytes the input held. The backslash is escaped too, so that an
// escape in the output cannot be mistaken for input text: a line feed becomes \x0A and a backslash
// \x5C.
std::string Quoted(std::string_view text) {
    std::string quoted;
    // Unsigned, so that bytes from 0x80 up stay positive and c >> 4 stays within the 16 digits.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            quoted.push_back(static_cast<char>(c));
        } else {
            static const char hex[] = "0123456789ABCDEF";
            quoted += "\\x";
            quoted.push_back(hex[c >> 4]);
            quoted.push_back(hex[c & 15]);
        }
    }
    return "\"" + quoted + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input has no terminating zero; the view carries its length, so zero bytes inside it
    // reach both converters.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = reference::StrToInt(text);
    try {
        const std::int32_t value = StrToInt(text);
        if (!expected) {
            reference::Broken(Quoted(text) + " converted to " + reference::Decimal(value) +
                              " but is not an integer");
        }
        // Broken does not return, so expected holds a value from here on.
        if (value != *expected) {
            reference::Broken(Quoted(text) + " converted to " + reference::Decimal(value) +
                              " instead of " + reference::Decimal(*expected));
        }
        const std::string decimal = IntToStr(value);
        if (decimal != reference::Decimal(value)) {
            reference::Broken("IntToStr gave " + Quoted(decimal) + " for " +
                              reference::Decimal(value));
        }
        // An EConvertError thrown here reaches the handler below with expected set, so it too is
        // reported as broken.
        if (StrToInt(decimal) != value) {
            reference::Broken(Quoted(decimal) + " does not convert back");
        }
    } catch (const EConvertError& error) {
        if (expected) {
            reference::Broken(Quoted(text) + " failed although it is " +
                              reference::Decimal(*expected));
        }
        // The exception must carry the text byte for byte; only the report is escaped.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        if (error.Message() != message) {
            reference::Broken("message " + Quoted(error.Message()) + " instead of " +
                              Quoted(message));
        }
    } catch (...) {
        reference::Broken(Quoted(text) + " raised something other than EConvertError");
    }
    return 0;
}
