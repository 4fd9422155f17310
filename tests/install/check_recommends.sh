#!/bin/bash
# The program package's Recommends, as CPack writes them: each group of alternatives begins with a
# real package, so that apt never satisfies one with whatever happens to provide a virtual name
# (on a system without a browser, "www-browser" alone brings a text editor that provides it).
# usage: check_recommends.sh <build folder>
set -u
BUILD="$1"
config="$BUILD/CPackConfig.cmake"
[ -f "$config" ] || { echo "FAIL: $config is missing"; exit 1; }
recommends="$(sed -n 's/^set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "\(.*\)")$/\1/p' "$config")"
[ -n "$recommends" ] || { echo "FAIL: no Recommends in $config"; exit 1; }
# The packages built here, which no archive knows yet.
own="resmora resmora-render"

if ! apt-cache show --no-all-versions bash 2>/dev/null | grep -q '^Package:'; then
  echo "SKIP: apt knows no packages here (run apt-get update): the Recommends are not checked"
  exit 0
fi

# Prints each group whose first alternative is not a real package; status 1 when there is one.
first_not_real() {
  local status=0 group first
  IFS=',' read -ra groups <<<"$1"
  for group in "${groups[@]}"; do
    first="$(sed 's/|.*//; s/(.*//; s/^ *//; s/ *$//' <<<"$group")"
    [[ " $own " == *" $first "* ]] && continue
    # A virtual package has no record of its own: apt-cache prints nothing for it.
    if ! apt-cache show --no-all-versions "$first" 2>/dev/null | grep -q '^Package:'; then
      echo "group \"$(sed 's/^ *//' <<<"$group")\" begins with \"$first\", which is no real package"
      status=1
    fi
  done
  return $status
}

# The check itself tells a virtual first alternative.
first_not_real "www-browser | x-www-browser" >/dev/null && { echo "FAIL: www-browser passed as a real package"; exit 1; }

if ! problems="$(first_not_real "$recommends")"; then
  echo "FAIL: Recommends: $recommends"
  echo "$problems"
  exit 1
fi
echo "every Recommends group begins with a real package: $recommends"
