# Sourced by the scripts here. A script's usage is its leading comment block
# (the lines after "#!"), so the text a person reads in the file and the one
# --help prints are the same.

# Prints the calling script's usage.
usage() {
  awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"
}

# For an argument the script does not take: --help (or -h) prints the usage
# and ends the script with 0; anything else is named on standard error with
# the usage and ends it with 2.
usageOrUnknown() {
  case "$1" in
    -h | --help)
      usage
      exit 0
      ;;
    *)
      echo "$(basename "$0"): unknown argument: $1" >&2
      usage >&2
      exit 2
      ;;
  esac
}
