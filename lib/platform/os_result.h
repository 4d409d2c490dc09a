/// \file
/// The result of a call of the operating system that acts: what the library
/// does next (OsCode, the OS_* codes of handle_operations.h as a type of their
/// own) and, for a failure, the system's own error that caused it. The two
/// travel together, so a message may name the reason of a failure however many
/// calls came after it; nothing needs to be read "right after the call".
///
/// The per-thread record of native_error.h is kept as well, for its callers of
/// 2.x. The interfaces of the layers keep their int codes: Code() gives them.
#pragma once

#include <iosfwd>
#include <type_traits>

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/native_error.h"

namespace quorva::platform {

/// What a call that acts gave: OK, or what went wrong (handle_operations.h
/// says what each code means).
enum class OsCode : int {
    OK = OS_OK,
    GONE = OS_GONE,
    REFUSED = OS_REFUSED,
    EXISTS = OS_EXISTS,
    NOT_EMPTY = OS_NOT_EMPTY,
    NO_SPACE = OS_NO_SPACE,
    IO_ERROR = OS_IO_ERROR,
    IS_LINK = OS_IS_LINK,
    WRONG_KIND = OS_WRONG_KIND,
    FAILED = OS_FAILED,
    UNSUPPORTED = OS_UNSUPPORTED,
    LOOP = OS_LOOP,
    CROSS_DEVICE = OS_CROSS_DEVICE,
};
static_assert(static_cast<int>(OsCode::OK) == 0 && static_cast<int>(OsCode::GONE) == 1 &&
                  static_cast<int>(OsCode::REFUSED) == 2 && static_cast<int>(OsCode::EXISTS) == 3 &&
                  static_cast<int>(OsCode::NOT_EMPTY) == 4 && static_cast<int>(OsCode::NO_SPACE) == 5 &&
                  static_cast<int>(OsCode::IO_ERROR) == 6 && static_cast<int>(OsCode::IS_LINK) == 7 &&
                  static_cast<int>(OsCode::WRONG_KIND) == 8 && static_cast<int>(OsCode::FAILED) == 9 &&
                  static_cast<int>(OsCode::UNSUPPORTED) == 10 && static_cast<int>(OsCode::LOOP) == 11 &&
                  static_cast<int>(OsCode::CROSS_DEVICE) == 12,
              "the codes keep the numbers callers of 2.x compare with");

/// A code and the native error of a failure (NONE when the call succeeded or
/// the system named no error). Small and trivially copyable: a walk gives one
/// for every entry it looks at.
struct [[nodiscard]] OsResult {
    OsCode code = OsCode::OK;  ///< what the library does next
    NativeError native;  ///< errno or GetLastError() of the failure, with its cause

    constexpr OsResult() = default;
    /// A code without a native error: a success, or a failure the library
    /// decided itself (a swapped entry, an unsupported call).
    constexpr OsResult(OsCode result) : code(result) {}  // NOLINT(google-explicit-constructor): codes read as results
    /// A failure with the system's own error of it.
    constexpr OsResult(OsCode result, NativeError error) : code(result), native(error) {}

    constexpr bool Ok() const { return code == OsCode::OK; }  ///< whether the call did what it was asked
    constexpr bool Is(OsCode other) const { return code == other; }  ///< whether it gave that code
    constexpr int Code() const { return static_cast<int>(code); }  ///< the int code of 2.x (OS_*)
};
static_assert(std::is_trivially_copyable_v<OsResult> && sizeof(OsResult) == 3 * sizeof(int),
              "a result passes in registers where the ABI lets it");

/// A failure with the system's own error code (errno, a Windows error), its
/// cause as CauseOfNativeError tells it. Records nothing.
inline OsResult Failure(OsCode code, int nativeCode) {
    return OsResult(code, NativeError{nativeCode, CauseOfNativeError(nativeCode)});
}

// Comparisons with a code; the int codes of 2.x (OS_*) compare as the codes
// they stand for, so that callers holding one compare without a cast.

/// Whether result gave code.
constexpr bool operator==(const OsResult& result, OsCode code) { return result.code == code; }
/// Whether result gave another code than code.
constexpr bool operator!=(const OsResult& result, OsCode code) { return result.code != code; }
/// Whether result gave code.
constexpr bool operator==(OsCode code, const OsResult& result) { return result.code == code; }
/// Whether result gave another code than code.
constexpr bool operator!=(OsCode code, const OsResult& result) { return result.code != code; }
/// Whether result gave the OS_* code code.
constexpr bool operator==(const OsResult& result, int code) { return result.Code() == code; }
/// Whether result gave another code than the OS_* code code.
constexpr bool operator!=(const OsResult& result, int code) { return result.Code() != code; }
/// Whether result gave the OS_* code code.
constexpr bool operator==(int code, const OsResult& result) { return result.Code() == code; }
/// Whether result gave another code than the OS_* code code.
constexpr bool operator!=(int code, const OsResult& result) { return result.Code() != code; }

/// "OS_GONE (native 2)": for a test's failure message and a trace.
std::ostream& operator<<(std::ostream& out, const OsResult& result);
/// "OS_GONE": the code's name.
std::ostream& operator<<(std::ostream& out, OsCode code);

}  // namespace quorva::platform
