# Sourced by the check scripts: copy_package ROOT DEST copies what a package
# build needs from the tree at ROOT to DEST, without object files, so builds
# never write into the working tree.
copy_package() {
  local root=$1 dest=$2 part
  mkdir -p "$dest"
  for part in DESCRIPTION NAMESPACE LICENSE R src man demo tests; do
    if [[ -e $root/$part ]]; then cp -r "$root/$part" "$dest/"; fi
  done
  find "$dest/src" \( -name '*.o' -o -name '*.so' \) -delete
  rm -rf "$dest/tests/core/bin"
}

# install_package PKG LIB LOG [MAKEVARS] installs the copy at PKG into LIB,
# with a private Makevars when one is named. On failure it shows the log and
# a failed count, and returns non-zero.
install_package() {
  local pkg=$1 lib=$2 log=$3 makevars=${4:-}
  if ! (if [[ -n $makevars ]]; then export R_MAKEVARS_USER=$makevars; fi
        R CMD INSTALL --preclean --no-multiarch --library="$lib" "$pkg") > "$log" 2>&1; then
    cat "$log"
    echo "FAIL: the package does not install"
    echo "0 passed, 1 failed"
    return 1
  fi
}
