#!/usr/bin/python3
"""A Modbus peer that nobody here wrote: pymodbus as a Modbus TCP server on
127.0.0.1, or as a Modbus RTU server behind a pseudo-terminal.

    pymodbus_peer.py tcp|rtu

Prints "tcp PORT" or "rtu DEVICE" (the device the client opens), then "ready".
Holding register i starts as (i * 7 + 3) & 0xFFFF; every write it receives is
printed as "write FIRST COUNT V1 V2 ..." (decimal). Ends when its standard
input closes.
"""
import asyncio
import logging
import os
import select
import sys
import threading
import time

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer


class LoggingBlock(ModbusSequentialDataBlock):
    def setValues(self, address, values):
        super().setValues(address, values)
        if not isinstance(values, list):
            values = [values]
        print("write %d %d %s" % (address, len(values), " ".join(str(v) for v in values)), flush=True)


def make_context():
    block = LoggingBlock(0, [(i * 7 + 3) & 0xFFFF for i in range(65536)])
    return ModbusServerContext(slaves=ModbusSlaveContext(hr=block, zero_mode=True), single=True)


def bridge(a, b):
    """Copies bytes both ways between two pseudo-terminal masters."""
    while True:
        ready, _, _ = select.select([a, b], [], [], 0.5)
        for fd in ready:
            try:
                data = os.read(fd, 4096)
            except OSError:  # the other end is not open (yet, or any more)
                data = b""
            if data:
                os.write(b if fd == a else a, data)
            else:
                time.sleep(0.01)


def quit_when_stdin_closes():
    def wait():
        sys.stdin.read()
        os._exit(0)
    threading.Thread(target=wait, daemon=True).start()


async def serve_tcp():
    server = ModbusTcpServer(make_context(), framer=ModbusSocketFramer, address=("127.0.0.1", 0),
                             allow_reuse_address=True)
    task = asyncio.create_task(server.serve_forever())
    await server.serving
    print("tcp %d" % server.server.sockets[0].getsockname()[1], flush=True)
    print("ready", flush=True)
    await task


async def serve_rtu():
    # The client's pseudo-terminal and pymodbus's, joined by a bridge: a
    # pseudo-terminal master has no path of its own that a serial library could open.
    client_master, client_slave = os.openpty()
    server_master, server_slave = os.openpty()
    client_device = os.ttyname(client_slave)
    server_device = os.ttyname(server_slave)
    os.close(client_slave)
    threading.Thread(target=bridge, args=(client_master, server_master), daemon=True).start()
    server = ModbusSerialServer(make_context(), framer=ModbusRtuFramer, port=server_device, baudrate=115200,
                                timeout=0.01)
    await server.start()
    os.close(server_slave)
    print("rtu %s" % client_device, flush=True)
    print("ready", flush=True)
    await server.serve_forever()


def main():
    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    kind = sys.argv[1] if len(sys.argv) > 1 else ""
    if kind not in ("tcp", "rtu"):
        print(__doc__, file=sys.stderr)
        return 2
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    quit_when_stdin_closes()
    loop.run_until_complete(serve_tcp() if kind == "tcp" else serve_rtu())
    return 0


if __name__ == "__main__":
    sys.exit(main())
