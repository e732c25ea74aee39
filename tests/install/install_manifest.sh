# Sourced by the install tests. `cmake --install` and cpack rewrite the build
# folder's install_manifest.txt, the list that a user's uninstall reads; the
# tests put back what was there before them.
#   keep_install_manifest BUILD SAVE_FOLDER   before the first install
#   restore_install_manifest                  in the EXIT trap
keep_install_manifest() {
  manifest=$1/install_manifest.txt
  manifest_copy=$2/install_manifest.saved
  if [ -f "$manifest" ]; then cp -p "$manifest" "$manifest_copy"; else manifest_copy=; fi
}
restore_install_manifest() {
  [ -n "${manifest:-}" ] || return 0
  if [ -n "$manifest_copy" ]; then mv -f "$manifest_copy" "$manifest"; else rm -f "$manifest"; fi
}
