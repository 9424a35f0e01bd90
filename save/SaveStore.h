// The six save files: paths, cipher, atomic writes by one background writer, recovery.
// A frame never waits on the disk; records with long texts hand over a snapshot and the
// writer makes their bytes. Writes asked for between two group boundaries (the game loop
// draws one each frame) reach the disk as one group: a kill leaves all of them old or all
// of them new.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/RecordCheck.h"

class Clock;
class Log;

// The cipher's settings as shipped in the settings file.
struct CipherSettings {
    std::string passphrase;
    std::string salt;
};

class SaveStore {
public:
    // What a record holds while a snapshot of it waits in a group; set by the store and
    // cleared when the snapshot is taken or a newer write replaces it. A copy of the record
    // waits for nothing.
    class PendingSnapshot {
    public:
        PendingSnapshot() = default;
        PendingSnapshot(const PendingSnapshot&) {}
        PendingSnapshot& operator=(const PendingSnapshot&) { return *this; }
        ~PendingSnapshot() = default;
        // Takes the waiting snapshot now (the record is about to change owner or go).
        void settle(SaveStore* store);

    private:
        friend class SaveStore;
        std::shared_ptr<bool> waiting_;
    };

    // Background: one writer thread (the game). Inline: queued writes are made by the
    // calling thread when their group closes, or in a task after the frame that closed it
    // where the platform runs one (the browser page, which has no threads), and at the latest
    // at the next read or flush (tools and fuzzing too, where a thread per store costs more
    // than the work).
    enum class Writes { Background, Inline };
    // dataFolder is the persistent data folder; files live in dataFolder/"Data".
    SaveStore(std::filesystem::path dataFolder, CipherSettings cipher, Log* log,
              Writes writes = Writes::Background);
    ~SaveStore();  // flushes
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Full path of a record's file; creates the "Data" folder when it is missing.
    std::filesystem::path GetFilePath(std::string_view key);
    // The file exists, or can be restored from its backup (a pending write counts too).
    bool exists(std::string_view key);
    // Refuses settings that cannot be the ones the saves were made with: files are there and
    // none of them (nor their backups) deciphers. Reads only; *why says what to tell.
    static bool cipherFits(const std::filesystem::path& dataFolder, const CipherSettings& cipher,
                           std::string* why);

    // Enciphers now and queues the write in the open group; requests for one file within a
    // group coalesce.
    void write(std::string_view key, std::string_view plainJson);
    // Queues a write whose JSON text is made on the writer thread: makeJson holds a snapshot
    // of the record taken by the caller, so changes made after this call do not reach the
    // file. Coalesces with other requests for the file like write().
    void writeLater(std::string_view key, std::function<std::string()> makeJson);
    // Like writeLater, but for writes that may wait (IdleWrites, PurchaseWrites) the snapshot
    // is taken when the group closes (on the calling thread), so a record saved many times in
    // a group is copied once and the file holds it as it was then. Other writes take it now.
    // The record keeps a PendingSnapshot and settles it before it goes away.
    using Snapshot = std::function<std::function<std::string()>()>;
    void writeAtClose(std::string_view key, PendingSnapshot& pending, Snapshot takeSnapshot);
    // Waits for that file's pending write, reads, deciphers. On a damaged file: moves it aside
    // with a timestamp, logs one line, and returns the backup's text when that reads cleanly,
    // else nullopt (the caller then keeps its defaults and saves them).
    std::optional<std::string> read(std::string_view key);
    // Like read(), but the record judges the deciphered text: accept takes it over the record,
    // or reports damage and leaves the record as it was. A damaged file is kept aside and the
    // backup is offered to accept next. Fields that fell back to defaults are logged by name
    // and a copy of the original file is kept aside. A missing file whose backup is usable
    // loads the backup (and the backup becomes the file again).
    std::optional<std::string> read(std::string_view key,
                                    const std::function<RecordCheck(std::string_view)>& accept);
    std::optional<std::string> read(std::string_view key,
                                    const std::function<bool(std::string_view)>& accept);
    // Reads and deciphers a record's file on a thread of its own, a while before the game needs
    // it (the title, for the battle's records), and hands the text to parse there; parse builds
    // its own record object and touches nothing shared. Nothing is asked for when the record
    // has a write waiting. Without a writer thread the read is made in a task after the
    // current frame where the platform runs one (the browser page), else not at all.
    using Parsed = std::shared_ptr<void>;
    void prefetch(std::string_view key, std::function<Parsed(std::string_view plain)> parse);
    // What parse made of the file, when it made something (the file deciphered and parse took
    // it whole) and no write of the record was asked for since the prefetch began; waits for a
    // prefetch still running. Null otherwise: the caller reads as usual, damage handling and
    // all. Handed out once.
    Parsed takePrefetched(std::string_view key);
    // Saving has failed since the last success (folder not writable, disk full): the writer
    // keeps the group in memory and retries it whole, quietly; the game tells the player once.
    bool savingFails() const;
    // Closes the open group (the game loop, once a frame; now is the game's time in
    // seconds). A group of idle writes only (see IdleWrites) stays open until 2 seconds have
    // passed since the last group closed, so a burst of defeats costs one write per record.
    // Any other write (a purchase too) closes the group at the end of its frame.
    void closeGroup(double now);
    // Closes the open group and returns when everything asked for is on disk (pause, quit, a
    // purchase): true when it is, false when a group could not be written (it stays queued).
    bool flush();
    // While one lives, the writes asked for are idle ones (a defeat's record and list), which
    // may wait for the next group the 2-second rule lets close.
    class IdleWrites {
    public:
        explicit IdleWrites(SaveStore* store);
        ~IdleWrites();
        IdleWrites(const IdleWrites&) = delete;
        IdleWrites& operator=(const IdleWrites&) = delete;

    private:
        SaveStore* store_;
    };
    // While one lives, the writes asked for are in-game purchases (gold, BP): they are written
    // at the end of their frame like any write, but the long records take their snapshot once,
    // when the group closes, so many purchases in one frame copy them once. Store purchases
    // flush besides.
    class PurchaseWrites {
    public:
        explicit PurchaseWrites(SaveStore* store);
        ~PurchaseWrites();
        PurchaseWrites(const PurchaseWrites&) = delete;
        PurchaseWrites& operator=(const PurchaseWrites&) = delete;

    private:
        SaveStore* store_;
        bool outer_ = false;
    };
    // Records this start repaired, in the order met: the key and whether it came back from its
    // backup (true) or took its defaults (false). Each is handed out once.
    struct Repair {
        std::string key;
        bool fromBackup = false;
    };
    std::vector<Repair> takeRepairs();
    // How many writes of the record were asked since the store opened (coalesced or not).
    std::uint64_t writesAsked(std::string_view key) const;
    // The bytes of a record's file as they are on disk once its pending write is done.
    std::optional<std::string> fileBytes(std::string_view key);
    // Queues bytes that are already enciphered (a carried save) as the record's file.
    void writeEnciphered(std::string_view key, std::string bytes);
    // Keeps a copy of the record's file as "<key>.<label>-<time>"; returns that name, or empty
    // when there is no file or it cannot be copied.
    std::string keepCopy(std::string_view key, std::string_view label);
    // After a full reset: flushes, then removes the backups and moved-aside copies, so the
    // folder holds only the current files and nothing of the old progress can come back.
    void discardOldCopies();

    // A line for the log (on the calling thread).
    void note(std::string_view line);

    std::string EncryptString(std::string_view plain) const;
    // nullopt when the text is not Base64, not whole blocks, badly filled or not UTF-8.
    std::optional<std::string> DecryptString(std::string_view base64) const;

    const std::filesystem::path& folder() const;
    // Names moved-aside files by this clock's time; the wall clock when none is set.
    void setClock(const Clock* clock);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
