#!/usr/bin/env bash
# The key wait on a terminal: the tool, run on a pseudo terminal, waits for a
# key there and ends once one is typed. (Runs without a terminal are covered
# by run.sh: they read one byte of standard input and end at its end.)
#
#   key_wait.sh <tool> [runner...]        exit 77 means skipped
set -u
# The command that starts the tool, through the runner (an emulator) if any.
tool="${*:2} $1"
tool=${tool# }
command -v script >/dev/null || { echo "SKIP: no script(1) for a pseudo terminal"; exit 77; }

# The key arrives a moment after the start, while the tool waits.
output=$( { sleep 1; printf 'k'; } | timeout 20 script -qec "$tool C:" /dev/null)
code=$?
[ $code = 124 ] && { echo "FAIL: the key on the terminal did not end the wait"; exit 1; }
[[ "$output" == *"Freie Speichergroesse: "*" MB"* ]] || { echo "FAIL: output $(printf %q "$output")"; exit 1; }

# The usage run waits as well.
output=$( { sleep 1; printf 'k'; } | timeout 20 script -qec "$tool" /dev/null)
[ $? = 0 ] || { echo "FAIL: usage run did not end with 0 after a key"; exit 1; }
[[ "$output" == *"Programmaufruf"* ]] || { echo "FAIL: usage output $(printf %q "$output")"; exit 1; }
# Help does not wait: it ends without any key.
for form in '/?' --help -h; do
    output=$(timeout 20 script -qec "$tool $form" /dev/null </dev/null)
    code=$?
    [ $code = 124 ] && { echo "FAIL: $form waited for a key"; exit 1; }
    [ $code = 0 ] || { echo "FAIL: $form ended with $code"; exit 1; }
    [[ "$output" == *"Programmaufruf"* ]] || { echo "FAIL: $form output $(printf %q "$output")"; exit 1; }
done
echo "PASS [key_wait]"
