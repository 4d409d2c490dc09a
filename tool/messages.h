// Every text the tool prints, byte for byte.
#pragma once

namespace quorva::tool {

// The maker's mark follows the program name in the banner.
constexpr const char* BANNER = "QUORVA.EXE V2.0, (c) quorva-Entwickler";

constexpr const char* USAGE_LINES[] = {
    "\nProgrammaufruf : quorva.exe <Laufwerksbuchstabe> [Parameter (optional)]\n\n",
    "          'quorva.exe' ermittelt die freie Speichergroesse\n",
    "          des angegebenen Laufwerkes\n",
    "\n",
    "          Der Rueckgabewert ist die Speichergroesse in MB\n",
    "\n",
    "          [Parameter (optional)]\n",
    "          /P=<Pfad> es wird ueberprueft ob der Inhalt des \n",
    "               angegebenen Pfades auf das Laufwerk passt.\n",
    "               Rueckgabewert 0 oder 1.\n",
    "               0 .. passt, 1 .. passt nicht.\n",
    "          /X   ohne abschliessende Eingabeaufforderung.\n",
};

// The help forms (/?, --help, ...) print these after the usage text: what
// it does not name.
constexpr const char* HELP_LINES[] = {
    "          /C   mit /P=: jede Datei zaehlt, wie viel sie auf dem Laufwerk\n",
    "               belegt (in ganzen Zuordnungseinheiten); eine Datei ab 4 GB\n",
    "               passt nicht auf FAT.\n",
    "          /S   mit /P=: Rueckgabewert 2, wenn die Pruefung unsicher ist:\n",
    "               Laufwerk fehlt oder nicht bereit, Pfad fehlt oder ist eine\n",
    "               Datei, Inhalt nicht lesbar, Schleife ausgelassen, Groesse\n",
    "               nur geschaetzt; die Meldung steht dann immer auf stderr.\n",
    "\n",
    "          quorva.exe --version   zeigt die Versionszeile.\n",
    "          quorva.exe /?          (auch -?, /h, -h, --help) zeigt diese Hilfe.\n",
    "\n",
    "          Umgebungsvariablen:\n",
    "          QUORVA_THREADS=<n>   so viele Threads lesen die Verzeichnisse\n",
    "               bei /P= (1 bis 64; 1 passt zu einer drehenden Festplatte).\n",
};
// Where drive letters are the library's own (POSIX), how to map one.
constexpr const char* HELP_DRIVE_MAPPING_LINES[] = {
    "          QUORVA_DRIVE_<X>=<Verzeichnis>   das Laufwerk X: ist dieses\n",
    "               Verzeichnis; ohne Zuordnung ist C: das Wurzelverzeichnis /\n",
    "               und jeder andere Buchstabe kein Laufwerk.\n",
};

// --version: the program's name and the version the package carries
// (QUORVA_VERSION_STRING, from the project's one version in the build).
constexpr const char* VERSION_LINE = "quorva %s\n";

// /S with /P=: the exit code of a check that could not be made in full; a
// batch file's "if errorlevel 1" takes it as "does not fit".
constexpr int STRICT_UNCERTAIN_EXIT_CODE = 2;

constexpr const char* FRAMEWORK_FAILED = "Schwerwiegender Fehler: MFC-Initialisierung fehlgeschlagen\n";
constexpr const char* REPORT_LINE = "Freie Speichergroesse: %s\n";
constexpr const char* FITS_LINE = "Freie Speichergroesse: %s ... Pfad passt auf das Laufwerk\n";
constexpr const char* DOES_NOT_FIT_LINE = "Freie Speichergroesse: %s ... Pfad passt nicht auf das Laufwerk\n";
// The megabytes, with two decimals and a decimal point whatever the locale
// (FormatNumber), then " MB".
constexpr const char* MEGABYTES_FORMAT = "%s MB";

// Standard error.
constexpr const char* DRIVE_NOT_AVAILABLE =
    "Fehler: Laufwerk %c: ist nicht vorhanden oder nicht bereit, freie Speichergroesse 0.00 MB.\n";
// The same with why the system could not query it (ReasonText).
constexpr const char* DRIVE_NOT_AVAILABLE_BECAUSE =
    "Fehler: Laufwerk %c: ist nicht vorhanden oder nicht bereit (%s), freie Speichergroesse 0.00 MB.\n";
// POSIX: a letter that no environment variable maps to a directory; the
// variable is named, so that the user can map it.
constexpr const char* DRIVE_NOT_MAPPED =
    "Fehler: Laufwerk %c: ist keinem Verzeichnis zugeordnet (Umgebungsvariable %s),"
    " freie Speichergroesse 0.00 MB.\n";
constexpr const char* NO_DRIVE_NAMED = "Fehler: Kein Laufwerk angegeben, freie Speichergroesse 0.00 MB.\n";
// For each directory below the measured path that exists but cannot be read;
// the verdict is then taken without its content.
constexpr const char* UNREADABLE_DIRECTORY_WARNING =
    "Warnung: Das Verzeichnis %s kann nicht gelesen werden, sein Inhalt ist nicht mitgezaehlt.\n";
// The same with the reason the system gave (ReasonText).
constexpr const char* UNREADABLE_DIRECTORY_BECAUSE =
    "Warnung: Das Verzeichnis %s kann nicht gelesen werden (%s), sein Inhalt ist nicht mitgezaehlt.\n";
// The report, verdict, usage or version text could not be written to
// standard output (a full disk, a closed pipe); the exit code stays as it is.
constexpr const char* OUTPUT_NOT_WRITTEN = "Fehler: Die Ausgabe konnte nicht geschrieben werden.\n";
constexpr const char* OUTPUT_NOT_WRITTEN_BECAUSE = "Fehler: Die Ausgabe konnte nicht geschrieben werden (%s).\n";

// Why a directory, a drive or the output failed, for the common causes; the
// system's number for any other.
constexpr const char* REASON_ACCESS_DENIED = "Zugriff verweigert";
constexpr const char* REASON_NOT_FOUND = "nicht gefunden";
constexpr const char* REASON_NAME_TOO_LONG = "Name zu lang";
constexpr const char* REASON_INPUT_OUTPUT = "Ein-/Ausgabefehler";
constexpr const char* REASON_NO_SPACE = "kein Speicherplatz mehr frei";
constexpr const char* REASON_TOO_MANY_LINKS = "zu viele Verknuepfungen";
constexpr const char* REASON_NOT_READY = "kein Datentraeger eingelegt oder eingehaengt";
constexpr const char* REASON_TOO_MANY_OPEN = "zu viele offene Dateien";
// The reader of standard output has gone (a pipe into a program that ended).
constexpr const char* REASON_OUTPUT_CLOSED = "Ausgabe geschlossen";
constexpr const char* REASON_SYSTEM_ERROR = "Systemfehler %d";
// Standard error on a console only, rewritten in place while a long fit
// check runs: files, directories, megabytes counted so far.
constexpr const char* PROGRESS_LINE = "Gezaehlt: %llu Dateien in %llu Verzeichnissen, %s MB ...";
// /C: a file the target drive's file system cannot hold; the path does not fit.
constexpr const char* FILE_TOO_LARGE_FOR_DRIVE =
    "Fehler: Die Datei %s ist 4 GB oder groesser, das Dateisystem von Laufwerk %c: nimmt sie nicht auf.\n";
// /C: a file larger than the target drive's file system holds (other than FAT's 4 GB).
constexpr const char* FILE_TOO_LARGE_FOR_FORMAT =
    "Fehler: Die Datei %s ist groesser, als das Dateisystem von Laufwerk %c: eine Datei aufnimmt.\n";
// /C: what the target drive's file system refuses however much is free.
constexpr const char* FOLDER_TOO_LARGE_FOR_DRIVE =
    "Fehler: Ein Verzeichnis unter dem Pfad hat mehr Eintraege, als das Dateisystem von Laufwerk %c:"
    " in einem Verzeichnis aufnimmt.\n";
constexpr const char* ROOT_FULL_ON_DRIVE =
    "Fehler: Das Stammverzeichnis von Laufwerk %c: hat keinen Platz fuer einen weiteren Eintrag.\n";
constexpr const char* INODES_SHORT_ON_DRIVE =
    "Fehler: Das Dateisystem von Laufwerk %c: hat nicht genug freie Inodes fuer alle Dateien und"
    " Verzeichnisse.\n";
// /C, standard error on a console only: the target's file system is one the
// count cannot be exact for (tmpfs, btrfs, XFS, ReFS, a network share,
// unknown); each file and folder counts 1 KiB more than its units.
constexpr const char* ALLOCATION_ESTIMATED_NOTE =
    "Hinweis: Fuer das Dateisystem von Laufwerk %c: ist die Zaehlung mit /C nur geschaetzt.\n";
// /C on a drive whose file system cannot be queried: the sizes count as they are.
constexpr const char* DRIVE_FORMAT_UNKNOWN =
    "Warnung: Das Dateisystem von Laufwerk %c: ist nicht bekannt, gezaehlt werden nur die Dateigroessen.\n";
constexpr const char* CONTENT_PATH_TOO_LONG =
    "Fehler: Der Pfad nach /P= ist laenger als %d Zeichen und wird nicht geprueft.\n";
// The /P= path holds a character the system's code page has no byte for;
// measured, it would have been another folder.
constexpr const char* CONTENT_PATH_NOT_EXACT =
    "Fehler: Der Pfad nach /P= enthaelt Zeichen, die die Codepage des Systems nicht darstellen kann,"
    " und wird nicht geprueft.\n";
// The /P= argument began with a quote (Windows, where no path holds one):
// no path was named, and what is not measured never fits.
constexpr const char* CONTENT_PATH_MISSING_BEFORE_QUOTE =
    "Fehler: Nach /P= steht vor dem Anfuehrungszeichen kein Pfad, es wird nichts geprueft.\n";
// POSIX: the kernel's views and automount points below the /P= path, each
// as "<path> (<type>)", joined by ", ", that the walk did not enter.
constexpr const char* PSEUDO_FILE_SYSTEMS_LEFT_OUT = "Hinweis: Die Pseudo-Dateisysteme %s sind nicht mitgezaehlt.\n";
// Standard error on a console only (with /S always): the /P= path held
// nothing because it is not there or is a file. The verdict stays "passt"
// (with /S the exit code is 2); a typo is seen.
constexpr const char* PATH_MISSING_NOTE =
    "Hinweis: Der Pfad %s existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.\n";
constexpr const char* PATH_IS_FILE_NOTE =
    "Hinweis: Der Pfad %s ist eine Datei und kein Verzeichnis, gezaehlt wurde nichts.\n";
// The same when the drive of the /P= path (another letter than the checked
// drive, whose own message says it already) cannot be queried: the path is
// not measured, whatever a directory below an empty mount point holds.
constexpr const char* PATH_DRIVE_NOT_AVAILABLE =
    "Hinweis: Das Laufwerk %c: des Pfades %s ist nicht vorhanden oder nicht bereit, gezaehlt wurde nichts.\n";
constexpr const char* PATH_DRIVE_NOT_MAPPED =
    "Hinweis: Das Laufwerk %c: des Pfades %s ist keinem Verzeichnis zugeordnet (Umgebungsvariable %s),"
    " gezaehlt wurde nichts.\n";
// POSIX, on a console only (with /S always): the drive letter maps to a
// directory that is no file system of its own; the free space is that of
// the file system it lies in, named here.
constexpr const char* DRIVE_INSIDE_FILE_SYSTEM_NOTE =
    "Hinweis: Laufwerk %c: ist das Verzeichnis %s, kein eigenes Dateisystem;"
    " gemessen wird das Dateisystem von %s.\n";
// An entry below the measured path whose status could not be read; the rest
// of its directory counts.
constexpr const char* UNREADABLE_ENTRY_WARNING =
    "Warnung: Der Eintrag %s kann nicht gelesen werden, seine Groesse ist nicht mitgezaehlt.\n";
constexpr const char* UNREADABLE_ENTRY_BECAUSE =
    "Warnung: Der Eintrag %s kann nicht gelesen werden (%s), seine Groesse ist nicht mitgezaehlt.\n";
// A directory that is one of the directories above it again (a bind mount
// of an ancestor): read, it would repeat their content without end.
constexpr const char* LOOP_WARNING =
    "Warnung: Das Verzeichnis %s ist ein Verzeichnis darueber noch einmal (Schleife), sein Inhalt ist nicht"
    " mitgezaehlt.\n";
// A directory deeper than the walk goes on a file system whose directory
// numbers cannot tell a loop (%d: how many levels it goes there).
constexpr const char* TOO_DEEP_WARNING =
    "Warnung: Das Verzeichnis %s liegt mehr als %d Ebenen tief in einem Dateisystem ohne eindeutige"
    " Verzeichnisnummern, eine Schleife ist nicht auszuschliessen; sein Inhalt ist nicht mitgezaehlt.\n";

}  // namespace quorva::tool
