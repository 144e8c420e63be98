#!/usr/bin/env bash
# Writes the hosts file the look-up example is tested on, as Debian 12 installs it on a
# machine called debian: the example's answers are then the same whatever this machine's
# own hosts file holds.
set -euo pipefail
cat > "$1" <<'HOSTS'
127.0.0.1	localhost
127.0.1.1	debian

# The following lines are desirable for IPv6 capable hosts
::1     localhost ip6-localhost ip6-loopback
ff02::1 ip6-allnodes
ff02::2 ip6-allrouters
HOSTS
