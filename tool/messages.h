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

// --version: the banner alone.
constexpr const char* VERSION_LINE = "%s\n";

constexpr const char* FRAMEWORK_FAILED = "Schwerwiegender Fehler: MFC-Initialisierung fehlgeschlagen\n";
constexpr const char* REPORT_LINE = "Freie Speichergroesse: %s\n";
constexpr const char* FITS_LINE = "Freie Speichergroesse: %s ... Pfad passt auf das Laufwerk\n";
constexpr const char* DOES_NOT_FIT_LINE =
    "Freie Speichergroesse: %s ... Pfad passt nicht auf das Laufwerk\n";
// The megabytes, with two decimals and a decimal point whatever the locale
// (FormatNumber), then " MB".
constexpr const char* MEGABYTES_FORMAT = "%s MB";

// Standard error.
constexpr const char* DRIVE_NOT_AVAILABLE =
    "Fehler: Laufwerk %c: ist nicht vorhanden oder nicht bereit, freie Speichergroesse 0.00 MB.\n";
constexpr const char* NO_DRIVE_NAMED =
    "Fehler: Kein Laufwerk angegeben, freie Speichergroesse 0.00 MB.\n";
// For each directory below the measured path that exists but cannot be read;
// the verdict is then taken without its content.
constexpr const char* UNREADABLE_DIRECTORY_WARNING =
    "Warnung: Das Verzeichnis %s kann nicht gelesen werden, sein Inhalt ist nicht mitgezaehlt.\n";
// Standard error on a console only, rewritten in place while a long fit
// check runs: files, directories, megabytes counted so far.
constexpr const char* PROGRESS_LINE = "Gezaehlt: %llu Dateien in %llu Verzeichnissen, %s MB ...";
// /C: a file the target drive's file system cannot hold; the path does not fit.
constexpr const char* FILE_TOO_LARGE_FOR_DRIVE =
    "Fehler: Die Datei %s ist 4 GB oder groesser, das Dateisystem von Laufwerk %c: nimmt sie nicht auf.\n";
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
// Standard error on a console only: the /P= path held nothing because it is
// not there or is a file. The verdict stays "passt"; a typo is seen.
constexpr const char* PATH_MISSING_NOTE =
    "Hinweis: Der Pfad %s existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.\n";
constexpr const char* PATH_IS_FILE_NOTE =
    "Hinweis: Der Pfad %s ist eine Datei und kein Verzeichnis, gezaehlt wurde nichts.\n";

}  // namespace quorva::tool
