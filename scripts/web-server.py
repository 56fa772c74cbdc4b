"""The browser version's server (scripts/web): the page, its .js, .wasm and .data, the tuning
document and the cross-promotion clips, from the first of the given roots that holds a path and
never from outside them. Every answer carries CORS headers, so a page served elsewhere may ask
too; text and the large binaries go gzip-compressed to a browser that accepts it (compressed
once per file version, kept in memory). Answers are not cached by the browser, so a rebuild shows
at the next reload.

The tuning document names the development server's own address (http://127.0.0.1:8642/) for the
clips; served from here it names this server as the browser reached it, so that a phone on the
network fetches the clips from the machine that serves the game, not from itself.

    python3 scripts/web-server.py HOST PORT ROOT...    (port 0: any free one, printed)
"""
import gzip, http.server, os, re, sys

COMPRESSED = {".html", ".js", ".wasm", ".data", ".json", ".txt", ".css"}
SHIPPED_ADDRESS = b"http://127.0.0.1:8642/"
HOST = re.compile(r"^[A-Za-z0-9.\-]+(:[0-9]{1,5})?$|^\[[0-9A-Fa-f:.]+\](:[0-9]{1,5})?$")
TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    roots = []
    cache = {}  # path -> (mtime, size, gzipped bytes)

    def translate_path(self, path):
        if path.split("?", 1)[0] in ("", "/"):
            path = "/facadia.html"
        for root in self.roots:
            self.directory = root
            candidate = super().translate_path(path)
            if os.path.isfile(candidate):
                return candidate
        self.directory = self.roots[0]
        return super().translate_path(path)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1]) or super().guess_type(path)

    def end_headers(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_OPTIONS(self):
        self.send_response(204)
        self.send_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "*")
        self.end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        extension = os.path.splitext(path)[1]
        if extension not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        host = self.headers.get("Host", "")
        address = ("http://" + host + "/").encode() if HOST.match(host) else SHIPPED_ADDRESS
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "")
        stat = os.stat(path)
        key = (path, address, gzipped)
        cached = self.cache.get(key)
        if cached is None or cached[:2] != (stat.st_mtime_ns, stat.st_size):
            with open(path, "rb") as f:
                body = f.read()
            if extension in (".txt", ".json"):
                body = body.replace(SHIPPED_ADDRESS, address)
            cached = (stat.st_mtime_ns, stat.st_size, gzip.compress(body, 6) if gzipped else body)
            self.cache[key] = cached
        body = cached[2]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Body(body)

    def log_message(self, format, *args):
        pass  # quiet: the address printed at the start is what a person needs


class _Body:
    """What send_head returns for copyfile: the compressed bytes."""
    def __init__(self, data):
        self.data = data

    def read(self, n=-1):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    host, port, roots = sys.argv[1], int(sys.argv[2]), [os.path.abspath(r) for r in sys.argv[3:]]
    Handler.roots = roots
    server = http.server.ThreadingHTTPServer((host, port), Handler)
    if port == 0:  # a free port was asked for (the browser tests): say which
        print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
