#!/usr/bin/env python3
"""Resident memory a Tk text widget takes per log line: tk_log_memory.py LINES.

Starts its own Xvfb (Tk needs a display) and prints the growth per line in bytes."""
import os
import subprocess
import sys


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def main():
    lines = int(sys.argv[1]) if len(sys.argv) > 1 else 30000
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        with os.fdopen(read_fd) as display:
            os.environ["DISPLAY"] = ":" + display.readline().strip()
        import tkinter

        line = "[01:23:45] RX [READ PARAMS]: C0 00 00 1A 17 44\n"
        root = tkinter.Tk()
        text = tkinter.Text(root, height=18, font=("DejaVu Sans Mono", 9))
        text.pack(fill="both", expand=True)

        def append():
            text.insert("end", line)
            text.see("end")

        for _ in range(200):  # warm up, as the Qt side does
            append()
        root.update()
        start = resident_bytes()
        for _ in range(lines):
            append()
        root.update()
        print(round((resident_bytes() - start) / lines))
        root.destroy()
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
