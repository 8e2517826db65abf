#!/usr/bin/env python3
"""Runs a command while the test portal serves on a free port.

    python3 portal/run_with_portal.py [--cache-dir DIR] -- <command> [args...]

The command sees ZUVO_PORTAL_URL=http://127.0.0.1:<port>/ (Wine passes it on to
Windows programs) and ZUVO_PORTAL_PORT. The portal is stopped afterwards; the
exit code is the command's.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cache-dir", default=None)
    parser.add_argument("--test-links", action="store_true", help="passed on to the server")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    with tempfile.TemporaryDirectory(prefix="zuvo-portal-") as tmp:
        cache = args.cache_dir or os.path.join(tmp, "cache")
        portal = subprocess.Popen([sys.executable, os.path.join(HERE, "server.py"), "--port", "0",
                                   "--cache-dir", cache] + (["--test-links"] if args.test_links else []), stdout=subprocess.PIPE, text=True)
        try:
            line = portal.stdout.readline()
            m = re.match(r"PORTAL_PORT=(\d+)", line)
            if not m:
                print("portal did not start: %r" % line, file=sys.stderr)
                return 2
            env = dict(os.environ, ZUVO_PORTAL_URL="http://127.0.0.1:%s/" % m.group(1),
                       ZUVO_PORTAL_PORT=m.group(1), ZUVO_PORTAL_CACHE=cache)
            return subprocess.call(command, env=env)
        finally:
            portal.terminate()
            try:
                portal.wait(timeout=10)
            except subprocess.TimeoutExpired:
                portal.kill()


if __name__ == "__main__":
    sys.exit(main())
