'use strict';
// The backend as one object: settings, the data store, the tokens and the one HTTP server that
// every service of the backend shares. The server is made here and handed out before it
// listens, so a service on the same port (the matchmaker) attaches to backend.server.
const fs = require('fs');
const http = require('http');
const path = require('path');
const { Tokens } = require('./auth');
const { HostDesk, loadHosts } = require('./hosts');
const { JsonApi, loadJsonApi } = require('./jsonapi');
const { Store } = require('./store');
const { createHandler, MAX_BODY_BYTES } = require('./web');

function loadSettings(seedFile) {
  const s = JSON.parse(fs.readFileSync(seedFile, 'utf8'));
  if (typeof s.version_text !== 'string' || !Array.isArray(s.accounts)) {
    throw new Error(`${seedFile}: "version_text" and "accounts" are required`);
  }
  for (const a of s.accounts) {
    if (!a.email || typeof a.password !== 'string' || !a.user || !a.orbs || !a.dragons) {
      throw new Error(`${seedFile}: every account needs "email", "password", "user", "orbs" and "dragons"`);
    }
  }
  return s;
}

// hostsFile: the battle hosts' settings; without it there is no host API and no host desk.
// jsonApiFile: the JSON endpoint's settings (lib/jsonapi.js); without it there is no endpoint.
function createBackend({ dataDir, seedFile, assetsDir, hostsFile, jsonApiFile, log }) {
  const settings = loadSettings(seedFile);
  const hostList = hostsFile ? loadHosts(hostsFile) : null;
  const store = Store.open({ dataDir, seed: settings, assetsDir });
  const tokens = new Tokens({
    accessSeconds: settings.access_token_seconds || 3600,
    refreshSeconds: settings.refresh_token_seconds || 1209600,
  });
  const csvFile = path.join(assetsDir, settings.csv || '-SyncFrameFile/test_csv_inf.json');
  fs.accessSync(csvFile, fs.constants.R_OK);
  const tablesDir = path.resolve(assetsDir, settings.tables || 'GameTables');
  const userOfAccessToken = (tok) => tokens.access.user(tok);
  const hostDesk = hostList ? new HostDesk({ hosts: hostList, store, userOfAccessToken, log }) : null;
  const jsonApi = jsonApiFile ? new JsonApi(loadJsonApi(jsonApiFile)) : null;
  const handler = createHandler({ store, tokens, settings, csvFile, tablesDir, hostDesk, jsonApi, log });

  const server = http.createServer({ requestTimeout: 30000, headersTimeout: 10000, maxHeaderSize: 16384 }, handler);
  server.keepAliveTimeout = 5000;
  // A client that waits before sending its body learns at once that a body too large is refused.
  server.on('checkContinue', (req, res) => {
    if (!(Number(req.headers['content-length']) > MAX_BODY_BYTES)) res.writeContinue();
    handler(req, res);
  });
  // Input the HTTP parser refuses gets a bare 400, never a crash.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });

  return {
    server,
    store,
    tokens,
    settings,
    // The user id of a live access token, or null: for services that take the web login.
    userOfAccessToken,
    // The battle hosts and their games (lib/hosts.js), or null when none are set up.
    hostDesk,
    // fn(userId) after each new access token (a sign-in or a refresh).
    onAccessTokenIssued: (fn) => tokens.access.listeners.push(fn),
    listen(port, host) {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
          server.off('error', reject);
          const a = server.address();
          const h = a.family === 'IPv6' || a.family === 6 ? `[${a.address}]` : a.address;
          resolve(`http://${h}:${a.port}/`);
        });
      });
    },
    close() {
      return new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      });
    },
  };
}

module.exports = { createBackend };
