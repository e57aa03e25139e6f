// clsOnlineConnection: the online update's small operations on texts, digests, dates, versions, signed blocks,
// files and the computer; the hall of fame uses its signed blocks too.
#pragma once

#include <QString>

#include <cstdint>

// How an unpacking ended.
enum class unpack_outcome {
    done,
    failed,       ///< no archive, or a damaged one: the archive stays
    cannot_write, ///< the file could not be written beside the archive (a full disk): unpack_error says why
    empty,        ///< an archive holding no plain file: it stays
    too_large,    ///< the file would be larger than allowed: the archive stays, nothing is unpacked
    refused_link, ///< a link stands where the file would be written
};

// Every operation but UnRARFile is static: nothing needs setting up, and an instance remembers only
// whether UnRARFile has warned. Where an argument is a non-const reference the operation changes the
// caller's variable, as the update relies on; the overloads taking const references work on a copy.
class clsOnlineConnection {
public:
    // Digests (lower-case hexadecimal)

    // MD5 of the text's single-byte (Windows-1252) form.
    static QString MD5(const QString& Text);
    // MD5 of the file's contents; empty when it cannot be read or its path leaves the program folder.
    static QString MD5File(const QString& FileName);
    // The 22-character form of a 32-digit digest; empty for any other length.
    static QString MD5Compress(const QString& MD5);
    // Back to 32 digits, the first 30 in upper case; empty for any other length.
    static QString MD5Decompress(const QString& MD5C);

    // Update bookkeeping

    // True when the setting LastUpdate (MM-DD-YYYY) lies 7 or more days before today; a missing or
    // damaged date counts as 1 January 2000.
    static bool UpdateDue();
    // "TwkUpdate/0.6.37-a" for an automatic run, "TwkUpdate/0.6.37-m" for one the player asked for.
    static QString HTTP_Agentstring(bool Automatic);
    // "0.6.37", the version of the online update itself.
    static QString Version();
    // Sets Dev to "dev" and answers true.
    static bool IsDevelopment(QString& Dev);

    // Line ends

    // CR becomes LF, runs of LF become one, one LF before and after: no empty lines.
    static QString CrLfToLf(const QString& Text);
    // CrLfToLf, then blanks at both ends of every line removed (tabs stay).
    static QString CrLfToLfTrim(const QString& Text);
    static QString LfToCrLF(const QString& Text);

    // Signed text block

    // Splits a signed text block: OutBlock1 the data, OutBlock2 the signature (both empty when the
    // separator lines are missing). Seperator becomes LF, itself, LF: pass a fresh "---" each time.
    static void CutBlocks(const QString& InBlock, QString& Seperator, QString& OutBlock1, QString& OutBlock2);
    static void CutBlocks(const QString& InBlock, const QString& Seperator, QString& OutBlock1, QString& OutBlock2);
    // Empties Block unless Signature is the update server's signature of exactly these characters; a check
    // that cannot run refuses too. Signature is always empty afterwards.
    static void VerifySignature(QString& Block, QString& Signature);

    // Texts

    // The update's text of "ou_" + Key (Key gets the prefix): the language file's, else the built-in English
    // one, else empty.
    static QString GetOCText(QString& Key);
    static QString GetOCText(const QString& Key);
    // "899 Bytes", "0.9 KB", "1.0 MB", ...
    static QString HumanReadable(int32_t Bytes);
    // The part of Text before the first Seperator (a blank when empty; Seperator then becomes one); Text
    // keeps the part after it, or becomes empty when there is none.
    static QString StripWord(QString& Text, QString& Seperator);
    static QString StripWord(QString& Text, const QString& Seperator);
    // MM-DD-YYYY to DD-MM-YYYY, day, month and year clamped (year 2000 to 2099); "01-01-2000" unless 10 long.
    static QString DateConversion(const QString& InDate);
    // "f0000005.tmp" for 5.
    static QString GetTempFileName(int32_t Handle);

    // Versions

    // The four parts of a file's version: the running program's own build version for its executable,
    // zeros for every other file (no other file here carries a version block).
    static void VersionInformation(const QString& FileName, int32_t& Major, int32_t& Minor, int32_t& Revision,
                                   int32_t& RevisionSub);
    // Versions compare by their first three "."-separated fields, each the number it starts with.
    static bool IsVersionNewer(const QString& VersionA, const QString& VersionB);
    static bool IsVersionEqual(const QString& VersionA, const QString& VersionB);

    // Folders and files, all inside the program folder (update_paths.h); a path that leaves it is refused

    // Creates one folder; DirPath gets a final "\" when it ends in no separator. Failures are silent.
    static void CreateDir(QString& DirPath);
    static void CreateDirSub(const QString& CompletePath);
    // The file's length; -1 when it is missing, empty, unreadable, larger than 32 bits or refused.
    static int32_t FileSize(const QString& FileName);
    // Moves a file at once, replacing the destination: MOVE_DONE or the failure's code.
    static int32_t MoveFile(const QString& Source, const QString& Destination);
    // Starts the deferred mover, which moves Source to Destination once the program has ended (and with
    // LateMoveExecFile then starts it). False after the warning when it could not be started. `hwnd` is
    // the window the message would belong to; the game's boxes find their owner themselves.
    static bool LateMoveFile(const QString& Source, const QString& Destination, intptr_t hwnd);
    static bool LateMoveExecFile(const QString& Source, const QString& Destination, intptr_t hwnd);
    // Replaces the RAR archive by the file it holds, under the archive's name. On failure the archive stays
    // and the first failure of this instance shows a warning saying what happened ("unrarfailed", or
    // "unrarempty" for an archive with no plain file). A file larger than `most_bytes`
    // (or than the setting UpdateLargestFile) is not unpacked and not warned about: its caller refuses it.
    void UnRARFile(const QString& FileName);
    unpack_outcome UnRARFile(const QString& FileName, int64_t most_bytes);
    // The system's error number of the last UnRARFile that ended cannot_write; 0 otherwise.
    int unpack_error() const { return unpack_error_; }

    // The computer

    // 0: no DirectX here.
    static int32_t GetDXVersion();
    // "-": no .NET Framework here.
    static QString GetNETVersion();
    // The system's name, as the start-up's version line shows it.
    static QString GetOSName();

private:
    static bool ReportLateOpResult(int32_t code);
    static unpack_outcome ExtractRarArchive(const QString& FileName, int64_t most_bytes, int& write_error);

    bool unrar_warned_ = false;
    int unpack_error_ = 0;
};

// MoveFile's answers, in the codes the shell's file operation gives; a link on the way has a code of its own.
constexpr int32_t MOVE_DONE = 0;
constexpr int32_t MOVE_SOURCE_MISSING = 2;
constexpr int32_t MOVE_PATH_REFUSED = 3;
constexpr int32_t MOVE_FAILED = 5;
constexpr int32_t MOVE_LINK_REFUSED = 1921;

// The largest file an update may unpack, in bytes: the setting UpdateLargestFile.
inline const QString LARGEST_FILE_SETTING = QStringLiteral("UpdateLargestFile");
constexpr int64_t DEFAULT_LARGEST_FILE = 256 * 1024 * 1024;
int64_t largest_update_file();

// The length of a readable file inside the program folder, 0 for an empty one; -1 when it is missing, no
// plain file, unreadable or refused. FileSize counts an empty file as missing; a list may name one.
int64_t update_file_length(const QString& path);

// The deferred mover's start codes (a start above 32 succeeded) and the message of each failure; empty for
// a code that is no failure.
constexpr int32_t LATE_OP_STARTED = 42;
constexpr int32_t LATE_OP_MOVER_MISSING = 2;
constexpr int32_t LATE_OP_PATH_REFUSED = 3;
constexpr int32_t LATE_OP_NOT_STARTED = 5;
QString late_op_message(int32_t code);

// UpdateDue's rule for a stored and today's date, both MM-DD-YYYY.
bool update_due_on(const QString& last_update, const QString& today);

// The deferred mover's file name, in bin\ under the program folder or in the program folder itself.
inline const QString LATE_MOVER = QStringLiteral("lateshift");
