// Serves the browser build (build-web/ unless told) over HTTP, the way a plain static host would, with
// the types browsers insist on (application/wasm for the program). Each file goes out compressed where
// the build wrote a copy beside it (NAME.br, NAME.gz) and the browser takes that encoding, with an ETag,
// so a browser that has the file already is answered 304 with no body. "/" is sent on to apnea.html, the
// page's one address. Loopback only unless a host is given.
//   node tests/web/serve.js [--dir DIR] [--host HOST] [--port PORT]
// Also a module: start({dir, host, port}) resolves to {url, close(), responses}; `responses` lists what
// went out ({path, status, encoding, bytes}), for the tests that count the download.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// The encodings the request accepts (a q of 0 refuses one), of those the build compresses to.
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (!q || Number(q.slice(2)) > 0) ok.add(name);
  }
  return ok;
}

const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];  // best first

function start({ dir, host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(dir);
  const responses = [];
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const send = (status, headers, bytes, encoding = null) => {
      responses.push({ path: name, status, encoding, bytes });
      res.writeHead(status, headers);
    };
    if (name === '/') {
      send(302, { Location: 'apnea.html', 'Content-Length': 0 }, 0);
      res.end();
      return;
    }
    // Only files directly in the build folder are served: no path leads outside it.
    const file = path.join(root, path.normalize(name));
    if (path.dirname(file) !== root || !TYPES[path.extname(file)]) {
      send(404, {}, 0);
      res.end('not found\n');
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        send(404, {}, 0);
        res.end('not found\n');
        return;
      }
      // A compressed copy counts only when it is at least as new as the file: a stale one is never sent.
      const ok = accepted(req.headers['accept-encoding']);
      let body = file, size = stat.size, encoding = null;
      for (const [coding, suffix] of ENCODINGS) {
        if (!ok.has(coding)) continue;
        const copy = fs.statSync(file + suffix, { throwIfNoEntry: false });
        if (copy && copy.isFile() && copy.mtimeMs >= stat.mtimeMs) {
          body = file + suffix;
          size = copy.size;
          encoding = coding;
          break;
        }
      }
      const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)],
        'Cache-Control': 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      const known = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
      if (known.includes(etag)) {
        send(304, headers, 0, encoding);
        res.end();
        return;
      }
      headers['Content-Length'] = size;
      send(200, headers, req.method === 'HEAD' ? 0 : size, encoding);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(body).pipe(res);
    });
  });
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      resolve({
        url: `http://${host.includes(':') ? `[${host}]` : host}:${bound}/`,
        port: bound,
        responses,
        close: () =>
          new Promise((done) => {
            for (const s of sockets) s.destroy();
            server.close(() => done());
          }),
      });
    });
  });
}

module.exports = { start };

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const dir = opt('--dir', path.join(__dirname, '..', '..', 'build-web'));
  const host = opt('--host', '127.0.0.1');
  const port = Number(opt('--port', '8080'));
  if (!fs.existsSync(path.join(dir, 'apnea.html'))) {
    console.error(`serve-web: no ${path.join(dir, 'apnea.html')}: run make web first`);
    process.exit(2);
  }
  start({ dir, host, port }).then(
    ({ port: bound }) => {
      const hosts = host === '0.0.0.0' || host === '::'
        ? Object.values(os.networkInterfaces()).flat().filter((i) => i && i.family === 'IPv4').map((i) => i.address)
        : [host];
      for (const h of hosts) console.log(`serve-web: Apnea is at http://${h}:${bound}/`);
      console.log('serve-web: Ctrl-C stops it');
    },
    (e) => {
      console.error(`serve-web: cannot serve on ${host}:${port}: ${e.message}`);
      process.exit(1);
    });
}
