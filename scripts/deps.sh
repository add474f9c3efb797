# scripts/deps.sh — sourced by run.sh and test.sh.
# Installs the Debian packages the build needs, skipping what is already installed.

VANDREL_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
    libqt6svg6 qt6-svg-dev libzint-dev zbar-tools
    qt6-declarative-dev
    libgtest-dev libbenchmark-dev util-linux
    libpoppler-qt6-dev poppler-utils qpdf
    libharfbuzz-dev zlib1g-dev
    fonts-dejavu-core fonts-liberation2 fonts-cantarell
    libreoffice-writer-nogui
    postgresql libqt6sql6-psql libpq-dev
    dpkg-dev man-db python3
    doxygen
)

vandrel_install_packages() {
    local missing=()
    local package
    for package in "${VANDREL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            sudo="sudo"
        else
            echo "ERROR: run as root or install: apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
