# Sourced by the check scripts: copy_package ROOT DEST copies what a package
# build needs from the tree at ROOT to DEST, without object files, so builds
# never write into the working tree.
copy_package() {
  local root=$1 dest=$2 part
  mkdir -p "$dest"
  for part in DESCRIPTION NAMESPACE LICENSE R src inst man demo tests; do
    if [[ -e $root/$part ]]; then cp -r "$root/$part" "$dest/"; fi
  done
  find "$dest/src" \( -name '*.o' -o -name '*.so' \) -delete
  rm -rf "$dest/tests/core/bin"
}
