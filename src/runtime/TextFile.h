#pragma once

#include "SystemFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// A text file of the test-file kind: lines of single-byte text ended by CR LF.
// Every operation checks its result at once and raises EInOutError with the
// error code of the failure; a failed operation closes the file. The file is
// closed when the object goes away, on every path; an unfinished write is then
// discarded. Reading a file not open for reading raises code 104, writing one
// not open for writing 105 and closing one that is not open 103.
class TextFile {
public:
    // The longest text a line read can yield; the rest of a longer line is skipped.
    static constexpr std::size_t MaxLineLength = 255;
    // How much of a file being read is held in memory at a time, whatever the
    // size of the file and the length of its lines.
    static constexpr std::size_t ReadBufferSize = 64 * 1024;

    TextFile() = default;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Opens an existing regular file for reading; anything else is refused
    // with code 5, at once. What is read of it ends where the file ended at
    // this moment, so a file that grows while it is read is read to that size.
    // A file the system reports as empty (the kernel's own files in /proc do,
    // whatever they hold) is read through one buffer at most.
    static TextFile OpenForReading(const std::filesystem::path& name);

    // Opens a file for writing that replaces any file of that name. The text is
    // written beside it and takes the name only when Close succeeds, so a write
    // that fails leaves an earlier file of that name as it was. On Linux the
    // text has no name at all until then, so not even a program killed in the
    // middle of writing leaves a partial file behind; elsewhere, and on file
    // systems without unnamed files, it is written under a hidden temporary
    // name that no one can foresee, which the next write of that name removes
    // if it was left. A symbolic link is followed: the file it leads to is
    // replaced and the link stays, except a link another user may have
    // planted in a sticky folder that others may write, which is refused, as
    // is a file there that belongs neither to this user nor to the folder's
    // owner, or another user's with a second hard link, and anything but a
    // regular file. The replacing file has exactly the permissions, the access
    // control list, the user's extended attributes, the owner and the group of
    // the file it replaces. A file that may be written but not replaced (its
    // folder may not be written, or its owner or group could not be kept) is
    // written in place: its text is held until Close, which reserves the room for all
    // of it before the first byte goes over the earlier text, so a full disk
    // leaves that untouched; a failure after that leaves it holding part of
    // the new text. Raises at once, before anything changes, when the name
    // cannot be written; a name holding a zero character, which no file name
    // can hold, is refused with code 3, and so is on Windows a name that
    // would not be a file of that name or could not be opened again: a ":"
    // but a drive's, a character of < > " | ? * or a control character, a
    // device's name (NUL, CON, COM1 and the like, with any extension), or a
    // full path longer than 259 characters.
    static TextFile CreateReplacing(const std::filesystem::path& name);

    // Reads one line: LF ends it, CR is dropped wherever it stands, at most
    // MaxLineLength bytes are kept, and the rest of a longer line is skipped
    // without reading the holes of a sparse file. At the end of the file the
    // text read so far is returned, and every read after that returns the
    // empty text. The text stays valid until the next read.
    std::string_view ReadLine();

    // Writes the text followed by CR LF.
    void WriteLine(std::string_view text);

    // Writes out what is buffered, makes it durable and, for a file being
    // written, gives it its name.
    void Close();

    bool IsOpen() const { return file_.File != SystemFile::NoHandle; }

private:
    // ReadLine for a line that does not lie whole in the buffer or holds a CR
    // of its own: its text is gathered in line_.
    std::string_view ReadLineInPieces();
    // Reads the next part of a file being read; false at the end of the file.
    // While the rest of a line is skipped, a hole of a sparse file is passed
    // over instead of read.
    bool FillBuffer(bool skippingLine);
    // Hands the buffered output to the system, or, for a file written in
    // place, adds it to the text held until Close.
    void WriteBuffer();
    // Writes the held text into a file written in place, once its room is
    // reserved.
    void WriteHeldText();
    // Closes the file and raises EInOutError with `errorCode`.
    [[noreturn]] void Fail(int errorCode);
    // Closes the file and removes an unfinished write.
    void Discard() noexcept;

    // A file being read uses its File only.
    SystemFile::NewFile file_;
    bool writing_ = false;
    bool atEnd_ = false;
    // A file being written collects its output here.
    std::array<char, 4096> buffer_{};
    // A file written in place collects all of its text here.
    std::string heldText_;
    // A file being read passes through this buffer of ReadBufferSize bytes
    // only, so a long line never has more than that of it in memory.
    std::unique_ptr<char[]> readBuffer_;
    std::array<char, MaxLineLength> line_;
    // The part of the buffer in use.
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    // Where in the file being read the buffer's part in use ends, and where
    // reading stops.
    std::uint64_t position_ = 0;
    std::uint64_t readLimit_ = 0;
};
