#!/usr/bin/env python3
"""Writes the seed corpora (fuzz/corpus/<harness>/) from the documented
examples, in the input layout of each harness (see fuzz_input.h)."""
import hashlib
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def date_header(year, month, day, hour=0, minute=0, second=0):
    return struct.pack("<HBBBBB", year, month, day, hour, minute, second)


def latin1(text):
    return text.encode("latin-1")


SEEDS = {
    "parse_date": [date_header(2007, 12, 24, 13, 5, 9) + latin1(t) for t in [
        "24.12.2007", "1.2.", "1.2.50", "1.2.51", "1.2.100", "24122007", "20071224", "01011899",
        "241207", "1/12/2007", "24-12-2007", "  24.12.2007 ", "__.__.____", "..", "45.13.2007",
        "13:05:09", "12:30", "7:05:00", "070500", "130509"]]
    + [date_header(0, 0, 0), date_header(1999, 1, 31, 23, 59, 59), date_header(2100, 2, 28)],
    "parse_date_time": [date_header(2007, 12, 24, 13, 5, 9) + latin1(t) for t in [
        "24.12.2007  13:05:09", "24122007130509", "241207130509", "20071224130509",
        "__.__.____  00:00:00", "31.12.07 12:00", "1.2.  7:05:00"]],
    "money_amount": [struct.pack("<iBBdB", 1234567, 5, 0, 0.19, op) + latin1(t) for op, t in [
        (0, "1.234,56"), (1, "12,5"), (2, "12"), (3, "-0,05"), (4, "5"), (5, "1.234.567,05"),
        (6, "-1.234.567,05"), (7, "0,00"), (0, "1234"), (1, "005")]]
    + [struct.pack("<iBBdB", 10, 0, 0, 3.0, 3) + b"10,00"],
    "get_field": [bytes([index]) + b";" + b"a;b;;d" for index in (0, 2, 3, 7)]
    + [b"\x00;" + latin1(t) for t in ["x(CHR 59)y", "f(a)(CHR 59)", "a(b(CHR 65)", "(CHR 65",
                                      "(a)(b)", "x(CHR 0)y"]],
    "trim": [latin1(t) for t in ["'abc'", "'abc", "abc'", "'a'b", "''", "'", "  a   b\t ",
                                 "\t \t", "a  \tb"]],
    "replace_all": [latin1(t) for t in ["b\nxx\nabcabc", "\nxx\nabc", "aa\na\naaaa", "\xe4\nae\nM\xe4rz"]],
    "wrap_text": [struct.pack("<hB", 7, mode) + b"aaa bbb ccc" for mode in (0, 1, 2)]
    + [struct.pack("<hB", 3, 0) + b"abcdefgh ij kl", struct.pack("<hB", 20, 0) + b"short text"],
    "umlauts": [bytes([extra]) + t for extra, t in [
        (1, latin1("M\xfcller")), (0, latin1("Gr\xf6\xdfe")), (9, "Größe".encode("utf-8")),
        (3, latin1("\xc4\xd6\xdc\xe4\xf6\xfc\xdf"))]],
    "hex_digits": [b"1F", b"1f", b"7e", b"FFFFFFFF", b"0", b"zz"],
    "format_number": [struct.pack("<diB", v, d, f) for v, d, f in [
        (1.5, 3, 0), (1.5, 3, 1), (1.5, 3, 3), (2.0, 2, 1), (2.0, 2, 3), (1.25, -1, 0),
        (1e300, 2, 0), (-0.125, 200, 1)]],
    "wide_to_ansi": [t.encode("utf-16-le") for t in [" null ", "M\u00fcller", "\u20ac 5", "  a\tb  "]],
    "date_arithmetic": [date_header(*a) + date_header(*b) + struct.pack("<i", n) for a, b, n in [
        ((2007, 12, 24), (2008, 1, 1), 8), ((2008, 3, 1), (2008, 2, 29, 23, 59, 59), -1),
        ((2007, 12, 31, 23, 59, 59), (2005, 9, 19), 1), ((2007, 2, 28), (2007, 3, 1), 86400),
        ((65535, 13, 40), (0, 0, 0), -100000)]],
    "single_line": [latin1(t) for t in [
        "eins\r\nzwei<br>drei\n", "eins<BR>zwei", "a\n\nb", "a\rb\r", "a\t\nb", "a\tb", "a  \n",
        "<br", "<br><br>x", "x" * 1998 + "\nrest", "w" * 2100]],
    "bounded_copy": [struct.pack("<HB", size + 64, mode) + latin1(held) + b"\n" + latin1(text)
                     for size, mode, held, text in [
        (4, 0, "", "abc"), (4, 0, "", "abcd"), (1, 0, "", "abc"), (0, 0, "", "abc"), (-5, 1, "", "x"),
        (5, 1, "ab", "cd"), (4, 1, "ab", "cd"), (4, 1, "abcdef", "g"), (3004, 0, "", "x" * 3500),
        (8, 2, "abcdefg", "xyz")]],
    "case_copy": [latin1(t) for t in ["M\xfcller stra\xdfe 12", "M\xdcLLER @[Z] `{z}", "q" * 2100, ""]],
    "line_reader": [struct.pack("<HB", length + 16, kind) + latin1(text) for length, kind, text in [
        (3000, 0, "eins\nzwei"), (3000, 0, "\n\nx\n"), (3000, 0, "b" * 5000 + "\nnext\n"),
        (3000, 0, "a" * 2999 + "\nb\n"), (50, 0, "e" * 100 + "\nnext\n"), (1, 0, "abc\nd\n"),
        (0, 1, "abc\n"), (-3, 2, "abc\n"), (4000, 1, "key=1 ; note\n;only\nplain\n"),
        (3000, 2, "key=1 ; note\na;b;c\nplain\n\n"), (5, 2, "abcdef;x\n"), (3000, 0, "ab\0cd\nz\n"),
        (3000, 0, "zeile\r\nzwei\r\n")]],
}


def main():
    for harness, seeds in SEEDS.items():
        folder = os.path.join(HERE, "corpus", harness)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for seed in seeds:
            name = hashlib.sha1(seed).hexdigest()
            with open(os.path.join(folder, name), "wb") as out:
                out.write(seed)


if __name__ == "__main__":
    main()
