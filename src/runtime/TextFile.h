#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// A text file of the test-file kind: lines of single-byte text ended by CR LF.
// Every operation checks its result at once and raises EInOutError with the
// error code of the failure. The file is closed when the object goes away, on
// every path; an unfinished write is then discarded.
class TextFile {
public:
    // The longest text a line read can yield; the rest of a longer line is skipped.
    static constexpr std::size_t MaxLineLength = 255;

    TextFile() = default;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Opens an existing file for reading.
    static TextFile OpenForReading(const std::filesystem::path& name);

    // Opens a file for writing that replaces any file of that name. The text is
    // written beside it and takes the name only when Close succeeds, so a write
    // that fails leaves an earlier file of that name as it was. Raises at once
    // when the name cannot be created.
    static TextFile CreateReplacing(const std::filesystem::path& name);

    // Reads one line: LF ends it, CR is dropped wherever it stands, at most
    // MaxLineLength bytes are kept. At the end of the file the text read so far
    // is returned, and every read after that returns the empty text.
    std::string ReadLine();

    // Writes the text followed by CR LF.
    void WriteLine(std::string_view text);

    // Writes out what is buffered, makes it durable and, for a file being
    // written, gives it its name.
    void Close();

    bool IsOpen() const { return file_ != nullptr; }

private:
    int FillBuffer();
    void Discard() noexcept;

    std::FILE* file_ = nullptr;
    std::filesystem::path name_;
    std::filesystem::path temporaryName_;
    bool writing_ = false;
    bool atEnd_ = false;
};

// The input/output error code for an operating-system error number met while
// opening, reading or writing `name`: 2 file not found, 3 folder not found,
// 4 too many open files, 5 access denied, 101 disk full, others as listed in
// the source.
int InOutErrorCode(int errorNumber, const std::filesystem::path& name, bool writing);
