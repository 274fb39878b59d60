// Another process holding a serial port through Qt Serial Port: port_holder DEVICE.
// Prints "ready" once open; on "ping" sends a version request and prints the reply's hex text.
#include <QCoreApplication>
#include <QSerialPort>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QCoreApplication app(argc, argv);
  QSerialPort port;
  port.setPortName(QString::fromLocal8Bit(argv[1]));
  port.setBaudRate(9600);
  if (!port.open(QIODevice::ReadWrite)) {
    std::cout << "failed " << port.errorString().toStdString() << std::endl;
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line != "ping") break;
    port.write("\xC3\xC3\xC3", 3);
    port.waitForBytesWritten(1000);
    QByteArray reply;
    while (reply.size() < 4 && (port.bytesAvailable() > 0 || port.waitForReadyRead(2000)))
      reply += port.read(4 - reply.size());
    std::cout << reply.toHex(' ').toUpper().toStdString() << std::endl;
  }
  return 0;
}
