#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kalto {

class Clock;

using FileHandle = int;
constexpr FileHandle kInvalidHandle = -1;

enum class SeekOrigin { Begin, Current, End };

// Operation codes of "FileAccessErrors.LOG".
enum FileOperation : int {
    kOpCreateFile = 1,
    kOpMoveFile = 2,
    kOpWriteFile = 3,
    kOpReadFile = 4,
    kOpFileExist = 5,
    kOpAccessFile = 6,
    kOpDeleteFile = 7,
    kOpCopyFile = 8,
};

// The guarded file access layer: every host file operation goes through it. Files are
// opened exclusively (also against other processes), briefly retried while another
// opener holds them, listed in a 200-slot open-file table, and every unexpected failure
// is appended to "FileAccessErrors.LOG" with a Windows-style error code.
// `routine` names the caller: "<unit> --> <Class>::<Operation>".
class Files {
public:
    // logDirectory ends with "/"; the log file is created there on the first entry.
    explicit Files(std::string logDirectory = {});
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    void setLogDirectory(std::string logDirectory);
    std::string logFilePath() const;
    void setClock(const Clock* clock); // entry times; nullptr: the host clock

    bool File_Exists(const std::string& routine, const std::string& name);
    // mode: "rb", "r+b", "w+b" or "a+b".
    FileHandle Open_File(const std::string& routine, const std::string& name, const char* mode);
    // False when the system reports a failure on closing (written data may be lost); that
    // is logged as a write failure of the file under the routine that opened it.
    bool Close_File(FileHandle handle);
    bool Write_To_File(const std::string& routine, const void* buffer, size_t size, size_t count, FileHandle handle);
    // True when the read succeeded with at least one byte; bytesRead (optional) tells how many.
    bool Read_From_File(const std::string& routine, void* buffer, size_t size, size_t count, FileHandle handle,
                        size_t* bytesRead = nullptr);
    int64_t Seek_In_File(FileHandle handle, int64_t offset, SeekOrigin origin);
    bool Is_End_Of_File(FileHandle handle);
    int64_t Get_File_Length(FileHandle handle);
    // Flushes written data to the disk (used before a source is deleted or a file replaces
    // another). A failure is logged as a write failure of the file under the routine that
    // opened it.
    bool Flush_File(FileHandle handle);
    bool Move_File(const std::string& source, const std::string& target, const std::string& routine, bool quiet);
    bool Copy_File(const std::string& source, const std::string& target, const std::string& routine, bool quiet);
    bool Delete_File(const std::string& routine, const std::string& name);
    int Check_File_Access(const std::string& name);
    void Log_File_Access_Error(int code, const std::string& fileName, int operation, const std::string& routine,
                               bool quiet);

    // The main window's file-error mark: returns whether an entry was written since
    // the last call, and clears the mark.
    bool takeFileErrorMark();
    int openFileCount() const;
    // Descriptions of the occupied slots in slot order (as listed in every log entry).
    std::vector<std::string> openFileDescriptions() const;

    static constexpr int kTableSize = 200;

private:
    struct Impl;
    Impl* impl_;
};

// The program's one instance of the layer.
Files& files();

} // namespace kalto
