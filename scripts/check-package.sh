#!/usr/bin/env bash
# Checks a built package as a distribution would: lintian (no errors), the desktop entry
# and the AppStream file, then the programs extracted from it: lumivar-admin --version
# and init on a fresh installation folder. Exit code 1 on the first failure.
set -euo pipefail
deb=${1:?"uso: scripts/check-package.sh lumivar_VERSÃO_amd64.deb"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== lintian"
lintian --tag-display-limit 0 "$deb" | tee "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
  echo "lintian: o pacote tem erros" >&2
  exit 1
fi
dpkg-deb -x "$deb" "$work/root"
echo "== desktop-file-validate"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml
echo "== lumivar-admin extraído do pacote"
version=$("$work/root/usr/bin/lumivar-admin" --version)
echo "$version"
expected=$(dpkg-deb -f "$deb" Version)
[ "$version" = "lumivar-admin $expected" ] || { echo "versão $version, pacote $expected" >&2; exit 1; }
[ "$("$work/root/usr/bin/lumivar" --version)" = "lumivar $expected" ]
LUMIVAR_HOME="$work/Lumivar" LUMIVAR_INITIAL_PASSWORD=AB12 "$work/root/usr/bin/lumivar-admin" init
LUMIVAR_HOME="$work/Lumivar" "$work/root/usr/bin/lumivar-admin" check
echo "== tamanho e dependências"
du -h "$deb" | cut -f1
dpkg-deb -f "$deb" Installed-Size Depends
echo "Pacote conferido: $deb"
