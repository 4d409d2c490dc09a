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
// or links the file under it, and OS_EXISTS means taken.
template <typename Place>
int UnderTemporaryName(platform::NameTokenBuffer* name, Place place) {
    int code = platform::OS_EXISTS;
    for (unsigned attempt = 0; attempt < TEMPORARY_ATTEMPTS && code == platform::OS_EXISTS; ++attempt) {
        MakeTemporaryName(attempt, name);
        code = place(name->Token());
    }
    return code;
}

}  // namespace

// A copy given up: what its close reports no longer matters.
PendingCopy::~PendingCopy() {
    file_.Reset();
    if (state_ == TEMPORARY) {
        (void)Os().removeAt(parent_, temporary_.Token(), platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
    }
}

int PendingCopy::Create(uint32_t permissions) {
    auto& os = Os();
    int code = os.createUnnamedFileAt(parent_, permissions, file_.Receive());
    if (code == platform::OS_OK) {
        state_ = UNNAMED;
        return code;
    }
    if (code != platform::OS_UNSUPPORTED) return code;
    code = UnderTemporaryName(
        &temporary_, [&](platform::NameToken token) { return os.createFileAt(parent_, token, file_.Receive()); });
    if (code == platform::OS_OK) state_ = TEMPORARY;
    return code;
}

int PendingCopy::OpenInPlace(platform::NameToken name, const platform::EntryStatus& older) {
    int code = Os().openFileForWritingAt(parent_, name, &older, file_.Receive());
    if (code != platform::OS_OK) return code;
    state_ = IN_PLACE;
    // The old content goes from here on, as the header of the caller says.
    code = Os().setFileSize(file_.Get(), 0);
    return code;
}

int PendingCopy::Name(platform::NameToken finalName, const MayTakeName& mayTake, bool liftReadOnly) {
    auto& os = Os();
    if (state_ == IN_PLACE) {
        state_ = DONE;
        return file_.Close();
    }
    if (state_ == UNNAMED) {
        int code = os.linkFileAt(file_.Get(), parent_, finalName);
        if (code == platform::OS_OK) {
            // Named: a close that fails takes the name away again.
            state_ = DONE;
            code = file_.Close();
            if (code != platform::OS_OK) {
                (void)os.removeAt(parent_, finalName, platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
            }
            return code;
        }
        if (code != platform::OS_EXISTS) return code;
        code = mayTake ? mayTake(parent_, finalName) : platform::OS_OK;
        if (code != platform::OS_OK) return code;
        code = UnderTemporaryName(
            &temporary_, [&](platform::NameToken token) { return os.linkFileAt(file_.Get(), parent_, token); });
        if (code != platform::OS_OK) return code;
        state_ = TEMPORARY;
        code = file_.Close();
        if (code != platform::OS_OK) return code;
        return RenameOver(finalName, MayTakeName(), liftReadOnly);
    }
    if (state_ != TEMPORARY) return platform::OS_FAILED;
    const int code = file_.Close();
    if (code != platform::OS_OK) return code;
    return RenameOver(finalName, mayTake, liftReadOnly);
}

int PendingCopy::RenameOver(platform::NameToken finalName, const MayTakeName& mayTake, bool liftReadOnly) {
    auto& os = Os();
    int code = mayTake ? mayTake(parent_, finalName) : platform::OS_OK;
    if (code != platform::OS_OK) return code;
    code = os.renameAt(parent_, temporary_.Token(), parent_, finalName);
    if (code == platform::OS_REFUSED && liftReadOnly) {
        platform::EntryStatus older{};
        if (os.statusAt(parent_, finalName, &older) == platform::OS_OK && older.kind == platform::LISTED_FILE &&
            (older.flags & platform::LISTED_LINK) == 0 && (older.attributes & platform::ATTRIBUTE_READONLY) != 0 &&
            os.setAttributesAt(parent_, finalName, older.attributes & ~platform::ATTRIBUTE_READONLY) ==
                platform::OS_OK) {
            code = os.renameAt(parent_, temporary_.Token(), parent_, finalName);
            if (code != platform::OS_OK) (void)os.setAttributesAt(parent_, finalName, older.attributes);
        }
    }
    if (code == platform::OS_OK) state_ = DONE;
    return code;
}

}  // namespace quorva::engine
