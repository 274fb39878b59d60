#!/usr/bin/env python3
"""The same read as `e32ctl read --band 400`, with pyserial: read_pyserial.py DEVICE."""
import sys

import serial

with serial.Serial(sys.argv[1], 9600, timeout=1.5) as port:
    port.reset_input_buffer()
    port.write(b"\xC1\xC1\xC1")
    reply = port.read(6)
if len(reply) != 6:
    sys.exit(1)
print(" ".join(f"{b:02X}" for b in reply))
