<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TForm1</name>
    <message>
        <source>                           Формирование  импульсов  с  помощью  мультимедийного  таймера  ( MMTimer )</source>
        <translation>                           Pulse  generation  with  the  multimedia  timer  ( MMTimer )</translation>
    </message>
    <message>
        <source>Частота  импульсов     (максимум  500 Гц )</source>
        <translation>Pulse  frequency     (maximum  500 Hz )</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Выход импульсов  - контакт  2  LPT - порта  ( регистр  &quot;data&quot;  --&gt;   $378 . 0 )</source>
        <translation>Pulse output  - pin  2  of the  LPT port  ( register  &quot;data&quot;  --&gt;   $378 . 0 )</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Заданная частота не более  500 Гц.Нажмите OK</source>
        <translation>The frequency may be at most 500 Hz. Press OK</translation>
    </message>
    <message>
        <source>   Формирование импульсов</source>
        <translation>   Pulse generation</translation>
    </message>
</context>
<context>
    <name>pulsegen</name>
    <message>
        <source>The pulse generator of the LPT suite: a square wave of up to 500 Hz on data bit 0 (pin 2).</source>
        <translation>The pulse generator of the LPT suite: a square wave of up to 500 Hz on data bit 0 (pin 2).</translation>
    </message>
    <message>
        <source>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</source>
        <translation>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</translation>
    </message>
</context>
</TS>
