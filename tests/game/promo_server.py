#!/usr/bin/env python3
"""A promotion server for the banner tests: serves the files below ROOT on 127.0.0.1 only, on a free port that it
prints as its first line, and stops by itself after LIFETIME seconds (default 120) so that no test leaves it
behind. Paths below /slow/ answer only after SLOW seconds (default 12), past any download's time limit."""
import http.server
import os
import sys
import threading
import time

root = sys.argv[1]
lifetime = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
slow = float(os.environ.get("SLOW", "12"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def do_GET(self):
        if self.path.startswith("/slow/"):
            time.sleep(slow)
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Timer(lifetime, server.shutdown).start()
server.serve_forever()
