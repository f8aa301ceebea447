#!/usr/bin/env bash
# Under `set -o pipefail` a pipe whose reader stops at its first match or line (grep -q, grep -m, head) fails at
# random: the writer, still writing, dies of SIGPIPE and the pipe's status is its 141. Every shell script of the
# project that sets pipefail reads its pipes whole (grep ... >/dev/null, sed -n 1p).
set -euo pipefail
root=$1
status=0
while IFS= read -r -d '' script; do
    grep -q 'pipefail' "$script" || continue
    # A pipe sign followed by a reader that may stop early; "||" is no pipe.
    if found=$(grep -nE '(^|[^|])\|[[:space:]]*(grep[[:space:]]+(-[a-zA-Z]*[qm]|--quiet|--max-count)|head([[:space:]]|$))' \
        "$script"); then
        echo "${script#"$root"/}: a reader that stops early under pipefail:"
        echo "$found"
        status=1
    fi
done < <(find "$root/scripts" "$root/tests" "$root/tools" "$root/bench" "$root/fuzz" "$root/.ci" -type f \
    \( -name '*.sh' -o -perm -u+x \) ! -path '*/fixtures/*' -print0)
exit $status
