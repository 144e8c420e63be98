# listed_examples LIST: the names of the examples an examples.list holds, one a line, in order.
listed_examples() {
  sed -E '/^[[:space:]]*(#|$)/d; s/[[:space:]]*\|.*//; s/^[[:space:]]+//; s/[[:space:]]+$//' "$1"
}
