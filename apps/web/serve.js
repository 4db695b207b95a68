// Serves a folder over plain HTTP for trying the site: node serve.js FOLDER [PORT]. Prints the machine's LAN
// addresses to open on a phone. Only files inside the folder are served; nothing is written. The browser tests
// start one on a free port through serve(FOLDER, 0).
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json',
};

/// A server of `root` listening on `port` (0: a free one); resolves to the server once it listens.
function serve(root, port) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, () => resolve(server)));
}

if (require.main === module) {
  const root = process.argv[2] || '.';
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then(() => {
    console.log(`serving ${path.resolve(root)} on http://localhost:${port}/`);
    for (const list of Object.values(os.networkInterfaces())) {
      for (const a of list || []) {
        if (a.family === 'IPv4' && !a.internal) console.log(`on a phone on this network: http://${a.address}:${port}/`);
      }
    }
  });
}

module.exports = { serve };
