<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>platform</name>
    <message>
        <source>usage: %1 [--help] [--version] %2</source>
        <translation>использование: %1 [--help] [--version] %2</translation>
    </message>
    <message>
        <source>usage: %1 [--help] [--version]</source>
        <translation>использование: %1 [--help] [--version]</translation>
    </message>
    <message>
        <source>%1: unknown option %2</source>
        <translation>%1: неизвестный параметр %2</translation>
    </message>
    <message>
        <source>%1: unexpected argument %2</source>
        <translation>%1: лишний аргумент %2</translation>
    </message>
    <message>
        <source>%1: cannot open a window: Qt&apos;s platform &apos;%2&apos; cannot be started; run it from a desktop session, or set QT_QPA_PLATFORM=offscreen for tests</source>
        <translation>%1: не удаётся открыть окно: платформу Qt «%2» запустить нельзя; запустите программу из сеанса рабочего стола или задайте QT_QPA_PLATFORM=offscreen для тестов</translation>
    </message>
    <message>
        <source>%1: cannot open a window: the display &apos;%2&apos; cannot be opened; run it from a desktop session, or set QT_QPA_PLATFORM=offscreen for tests</source>
        <translation>%1: не удаётся открыть окно: дисплей «%2» не открывается; запустите программу из сеанса рабочего стола или задайте QT_QPA_PLATFORM=offscreen для тестов</translation>
    </message>
    <message>
        <source>%1: cannot open a window: there is no display (DISPLAY is not set); run it from a desktop session, or set QT_QPA_PLATFORM=offscreen for tests</source>
        <translation>%1: не удаётся открыть окно: дисплея нет (DISPLAY не задана); запустите программу из сеанса рабочего стола или задайте QT_QPA_PLATFORM=offscreen для тестов</translation>
    </message>
</context>
</TS>
