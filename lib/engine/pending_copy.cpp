/*
 * Carries a new file from creation to its final name, with state_ telling which names exist and so
 * what has to be cleaned up. Create leaves the file without a name or, where that is unsupported,
 * under a temporary one, while OpenInPlace empties the existing file instead. Name comes last: it
 * links or renames the file into place and sets DONE, and until then the destructor takes a
 * temporary name away again.
 */
#include "quorva/engine/pending_copy.h"

#include "quorva/engine/temporary_name.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

// Beyond this many names found taken the destination is not a place to
// write in (a directory someone fills with our names on purpose).
constexpr unsigned TEMPORARY_ATTEMPTS = 100;

// Tries the temporary names in turn until one is free: place(name) makes
// or links the file under it, and OsCode::EXISTS means taken.
template <typename Place>
platform::OsResult UnderTemporaryName(platform::NameTokenBuffer* name, Place place) {
    // Starts as EXISTS so that the loop is entered. With the first two names taken and the third
    // free, place runs three times and name keeps the third; any other failure ends the loop at
    // once, and EXISTS comes back only when every attempt was taken.
    platform::OsResult code = platform::OsCode::EXISTS;
    for (unsigned attempt = 0; attempt < TEMPORARY_ATTEMPTS && code == platform::OsCode::EXISTS; ++attempt) {
        MakeTemporaryName(attempt, name);
        code = place(name->Token());
    }
    return code;
}

}  // namespace

// A copy given up: what its close reports no longer matters.
PendingCopy::~PendingCopy() {
    file_.Reset();
    // Only this state has a name to take back: an UNNAMED file was never linked, and an IN_PLACE
    // one stands under a name that was there before.
    if (state_ == TEMPORARY) {
        (void)Os().removeAt(parent_, temporary_.Token(), platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
    }
}

platform::OsResult PendingCopy::Create(uint32_t permissions) {
    auto& os = Os();
    platform::OsResult code = os.createUnnamedFileAt(parent_, permissions, file_.Receive());
    if (code == platform::OsCode::OK) {
        state_ = UNNAMED;
        return code;
    }
    if (code != platform::OsCode::UNSUPPORTED) return code;
    code = UnderTemporaryName(
        &temporary_, [&](platform::NameToken token) { return os.createFileAt(parent_, token, file_.Receive()); });
    if (code == platform::OsCode::OK) state_ = TEMPORARY;
    return code;
}

platform::OsResult PendingCopy::OpenInPlace(platform::NameToken name, const platform::EntryStatus& older) {
    platform::OsResult code = Os().openFileForWritingAt(parent_, name, &older, file_.Receive());
    if (code != platform::OsCode::OK) return code;
    state_ = IN_PLACE;
    // The old content goes from here on, as the header of the caller says.
    code = Os().setFileSize(file_.Get(), 0);
    return code;
}

platform::OsResult PendingCopy::Name(platform::NameToken finalName, const MayTakeName& mayTake, bool liftReadOnly) {
    auto& os = Os();
    // The file already has its name, so mayTake is not asked, and the close alone decides the
    // result, as a write error may show only there.
    if (state_ == IN_PLACE) {
        state_ = DONE;
        return file_.Close();
    }
    if (state_ == UNNAMED) {
        // The link fails with EXISTS rather than replacing anything, so a free name is taken in
        // one step and mayTake is asked only about a taken one.
        platform::OsResult code = os.linkFileAt(file_.Get(), parent_, finalName);
        if (code == platform::OsCode::OK) {
            // Named: a close that fails takes the name away again.
            state_ = DONE;
            code = file_.Close();
            if (code != platform::OsCode::OK) {
                (void)os.removeAt(parent_, finalName, platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
            }
            return code;
        }
        if (code != platform::OsCode::EXISTS) return code;
        code = mayTake ? mayTake(parent_, finalName) : platform::OsCode::OK;
        if (code != platform::OsCode::OK) return code;
        code = UnderTemporaryName(
            &temporary_, [&](platform::NameToken token) { return os.linkFileAt(file_.Get(), parent_, token); });
        if (code != platform::OsCode::OK) return code;
        // Set before the close, so that a close that fails leaves the temporary name to the
        // destructor.
        state_ = TEMPORARY;
        code = file_.Close();
        if (code != platform::OsCode::OK) return code;
        // mayTake has had its say above; RenameOver takes an empty one as consent.
        return RenameOver(finalName, MayTakeName(), liftReadOnly);
    }
    // Nothing was created, or the file has its name already.
    if (state_ != TEMPORARY) return platform::OsCode::FAILED;
    // Closed before the rename: if the close fails, finalName still shows the older file.
    const platform::OsResult code = file_.Close();
    if (code != platform::OsCode::OK) return code;
    return RenameOver(finalName, mayTake, liftReadOnly);
}

platform::OsResult PendingCopy::RenameOver(platform::NameToken finalName, const MayTakeName& mayTake,
                                           bool liftReadOnly) {
    auto& os = Os();
    platform::OsResult code = mayTake ? mayTake(parent_, finalName) : platform::OsCode::OK;
    if (code != platform::OsCode::OK) return code;
    code = os.renameAt(parent_, temporary_.Token(), parent_, finalName);
    // A read-only file in the way can make the rename fail. Only a regular file that is no link
    // and has the attribute gets it lifted, its other attributes kept, and then one more try.
    if (code == platform::OsCode::REFUSED && liftReadOnly) {
        platform::EntryStatus older{};
        if (os.statusAt(parent_, finalName, &older) == platform::OsCode::OK && older.kind == platform::LISTED_FILE &&
            (older.flags & platform::LISTED_LINK) == 0 && (older.attributes & platform::ATTRIBUTE_READONLY) != 0 &&
            os.setAttributesAt(parent_, finalName, older.attributes & ~platform::ATTRIBUTE_READONLY) ==
                platform::OsCode::OK) {
            code = os.renameAt(parent_, temporary_.Token(), parent_, finalName);
            // The older file still stands there, so it gets its read-only attribute back.
            if (code != platform::OsCode::OK) (void)os.setAttributesAt(parent_, finalName, older.attributes);
        }
    }
    // After any failure the state stays TEMPORARY, and the destructor removes the file.
    if (code == platform::OsCode::OK) state_ = DONE;
    return code;
}

}  // namespace quorva::engine
