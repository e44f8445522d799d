// Serves the browser build (build-web/ unless told) over HTTP, the way a plain static host would, with
// the types browsers insist on (application/wasm for the program). Loopback only unless a host is given.
//   node tests/web/serve.js [--dir DIR] [--host HOST] [--port PORT]
// Also a module: start({dir, host, port}) resolves to {url, close()} for the browser tests.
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

function start({ dir, host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'apnea.html';
    // Only files directly in the build folder are served: no path leads outside it.
    const file = path.join(root, path.normalize(name));
    if (path.dirname(file) !== root || !TYPES[path.extname(file)]) {
      res.writeHead(404).end('not found\n');
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)],
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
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
