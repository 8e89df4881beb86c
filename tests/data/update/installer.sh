#!/bin/sh
# A stand-in installer: leaves a marker beside itself.
: > "$0.ran"
