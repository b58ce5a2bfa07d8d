# Installs the Debian packages the build needs when they are missing.
# Sourced by the scripts in this folder.

VELTRIX_PACKAGES=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libcairo2-dev libxlsxwriter-dev zlib1g-dev xvfb xauth
  libminizip-dev libexpat1-dev libfreexl-dev python3
  xdotool openbox xdg-utils
)

veltrix_install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

veltrix_install_missing "${VELTRIX_PACKAGES[@]}"
