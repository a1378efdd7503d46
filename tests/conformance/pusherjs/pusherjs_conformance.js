// The test cloud's Pusher side against clients nobody here wrote: pusher-js
// connects (plain and TLS), is authorised for a private channel by the cloud's
// channel-authorisation endpoint, keeps the connection alive with
// pusher:ping, and receives the event that the pusher server library
// triggers through the HTTP API.
//
//   node pusherjs_conformance.js <quorix-testcloud executable>
//
// TLS needs the test CA: NODE_EXTRA_CA_CERTS=<ca.crt> (CTest sets it).
// Credentials the cloud prints are never echoed.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const readline = require('readline');

function requirePackage(name) {
  try {
    return require(name);
  } catch (e) {
    console.error(`conformance: the npm package "${name}" is missing (${e.code || e.message}); ` +
                  'run scripts/install-deps, which installs the packages of tests/conformance/pusherjs');
    process.exit(1);
  }
}

const PusherClient = requirePackage('pusher-js');
const PusherServer = requirePackage('pusher');

const CLIENT_TAG = 'QUORIX/INSTRUCTOR-DESKTOP/8.1.0.17/MAC_OS/23.4.0';
const MEETING_AUTH_PATH = '/v1/websockets/authenticate-pusher-channel';
const STEP_BOUND_MS = 20000; // bounds a hang only
const CLOUD_START_BOUND_MS = 30000;

function startCloud(executable) {
  return new Promise((resolve, reject) => {
    const child = spawn(executable, ['--port', '0', '--tls-port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const values = {};
    const timer = setTimeout(() => reject(new Error('the test cloud did not start')), CLOUD_START_BOUND_MS);
    child.on('error', (e) => { clearTimeout(timer); reject(e); });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the test cloud exited (${code})`)); });
    readline.createInterface({ input: child.stdout }).on('line', (line) => {
      const eq = line.indexOf('=');
      if (eq > 0)
        values[line.slice(0, eq)] = line.slice(eq + 1);
      // The last line comes once it serves.
      if (line.startsWith('login-token=')) {
        clearTimeout(timer);
        child.removeAllListeners('exit');
        resolve({ child, values });
      }
    });
  });
}

function bounded(promise, what) {
  let timer;
  const bound = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no ${what} within ${STEP_BOUND_MS} ms`)), STEP_BOUND_MS);
  });
  return Promise.race([promise, bound]).finally(() => clearTimeout(timer));
}

function connectClient(cloud, tls, authHeaders) {
  const v = cloud.values;
  const client = new PusherClient(v['pusher-key'], {
    cluster: v['pusher-cluster'],
    wsHost: '127.0.0.1',
    wsPort: Number(v.port),
    wssPort: Number(v['tls-port']),
    forceTLS: tls,
    enabledTransports: ['ws'],
    disableStats: true,
    activityTimeout: 300, // pings soon, so the pong is seen
    channelAuthorization: {
      endpoint: (tls ? v['tls-url'] : v.url) + MEETING_AUTH_PATH,
      transport: 'ajax',
      headers: authHeaders,
    },
  });
  return client;
}

function waitForState(client, state) {
  return bounded(new Promise((resolve, reject) => {
    if (client.connection.state === state)
      return resolve();
    client.connection.bind('state_change', (s) => {
      if (s.current === state)
        resolve();
      else if (s.current === 'failed' || s.current === 'unavailable')
        reject(new Error(`connection ${s.current}`));
    });
  }), `connection state ${state}`);
}

function subscribe(client, channelName) {
  return bounded(new Promise((resolve, reject) => {
    const channel = client.subscribe(channelName);
    channel.bind('pusher:subscription_succeeded', () => resolve(channel));
    channel.bind('pusher:subscription_error', (e) => reject(Object.assign(new Error('subscription refused'), { status: e.status })));
  }), `answer to the subscription of ${channelName}`);
}

async function checkTransport(cloud, tls) {
  const v = cloud.values;
  const bearer = { Authorization: `Bearer ${v['bearer-token']}`, Accept: 'application/json', 'Client-Tag': CLIENT_TAG };
  const client = connectClient(cloud, tls, bearer);
  const pong = bounded(new Promise((resolve) => {
    client.connection.bind('message', (m) => { if (m.event === 'pusher:pong') resolve(); });
  }), 'pusher:pong');
  try {
    await waitForState(client, 'connected');
    assert.match(client.connection.socket_id, /^[0-9]+\.[0-9]+$/);

    const channelName = `private-conformance-${tls ? 'tls' : 'plain'}`;
    const channel = await subscribe(client, channelName);
    const received = bounded(new Promise((resolve) => channel.bind('answer', resolve)), 'triggered event');

    const server = new PusherServer({
      appId: v['pusher-app-id'], key: v['pusher-key'], secret: v['pusher-secret'],
      host: '127.0.0.1', port: v.port, useTLS: false,
    });
    const data = { questionId: 'q1', text: 'caf\u00e9 "quoted" \\ back' };
    const response = await server.trigger(channelName, 'answer', data);
    assert.strictEqual(response.status, 200);
    assert.deepStrictEqual(await received, data);

    // A library signing with another secret is refused, and nothing arrives.
    const forger = new PusherServer({
      appId: v['pusher-app-id'], key: v['pusher-key'], secret: 'not-the-secret',
      host: '127.0.0.1', port: v.port, useTLS: false,
    });
    let unexpected = null;
    channel.bind('forged', (d) => { unexpected = d; });
    await assert.rejects(forger.trigger(channelName, 'forged', { x: 1 }), (e) => e.status === 401);

    await pong;
    // The marker comes behind anything the forged trigger could have sent.
    const marker = bounded(new Promise((resolve) => channel.bind('marker', resolve)), 'marker event');
    await server.trigger(channelName, 'marker', {});
    await marker;
    assert.strictEqual(unexpected, null);
  } finally {
    client.disconnect();
  }
}

async function checkRefusedAuthorisation(cloud) {
  // No bearer token: the endpoint refuses, pusher-js reports the status.
  const client = connectClient(cloud, false, { 'Client-Tag': CLIENT_TAG });
  try {
    await waitForState(client, 'connected');
    await assert.rejects(subscribe(client, 'private-conformance-refused'), (e) => e.status === 401);
  } finally {
    client.disconnect();
  }
}

async function main() {
  const executable = process.argv[2];
  if (!executable) {
    console.error('usage: node pusherjs_conformance.js <quorix-testcloud executable>');
    process.exit(2);
  }
  const cloud = await startCloud(executable);
  const checks = [
    ['pusher-js over ws receives an event triggered through the HTTP API', () => checkTransport(cloud, false)],
    ['pusher-js over wss (test CA) receives an event triggered through the HTTP API', () => checkTransport(cloud, true)],
    ['pusher-js reports a refused channel authorisation', () => checkRefusedAuthorisation(cloud)],
  ];
  let failed = 0;
  for (const [name, check] of checks) {
    try {
      await check();
      console.log(`ok - ${name}`);
    } catch (e) {
      failed += 1;
      console.log(`not ok - ${name}: ${e.message}`);
    }
  }
  cloud.child.kill('SIGTERM');
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(`conformance: ${e.message}`);
  process.exit(1);
});
